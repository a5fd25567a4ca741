// Parsers of one-line aperture reports that name the shape by a word looked
// up in a keyword table of their own. A line gives at most one aperture,
// two for the reports set out in two columns.
#pragma once

namespace convert {

// Reports named after their CAD or CAM system.
void ParseAlphaC();
void ParseExcellon();
void ParseEZBoard();
void ParseHoneywell();
void ParseHPEGS();
void ParseHyperEdit();
void ParseIomega();
void ParseMDAOEH();
void ParsePerkinElmer();

// Reports known only by their layout.
void ParseApSource12();
void ParseApSource15();
void ParseApSource16();
void ParseApSource18();
void ParseApSource19();
void ParseApSource20();
void ParseApSource27();
void ParseApSource28();
void ParseApSource30();
void ParseApSource31();
void ParseApSource33();
void ParseApSource35();
void ParseApSource36();
void ParseApSource38();
void ParseApSource40();
void ParseApSource41();
void ParseApSource42();
void ParseApSource43();
void ParseApSource44();
void ParseApSource45();
void ParseApSource46();
void ParseApSource48();
void ParseApSource49();
void ParseApSource51();

}  // namespace convert
