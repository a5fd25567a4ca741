// Parsers of aperture reports that hold one aperture definition per line:
// each is called with the current line and writes what it recognises there.
#pragma once

namespace convert {

void ParseApple();
void ParseAssociatedDesigners();
void ParseCadnetix();
void ParseCAMBridge();
void ParseCompaq();
void ParseConsultech();
void ParseDaystar();
void ParseHiwire();
void ParseHNS();
void ParseIGI();
void ParseInteractive();
void ParseIntergraph();
void ParseKLA();
void ParseQRV724();
void ParseMegatek();
void ParseProtel();
void ParseSun();
void ParseTheda();
void ParseTS();
void ParseValor();
void ParseApSource1();
void ParseApSource2();
void ParseApSource3();
void ParseApSource5();
void ParseApSource6();
void ParseApSource7();
void ParseApSource8();
void ParseApSource9();
void ParseApSource10();
void ParseApSource11();

// State kept across lines and lists, put back as a freshly loaded library
// has it: the IGI D-code table and the Theda polygon numbers.
void ResetIgiState();
void ResetThedaState();

}  // namespace convert
