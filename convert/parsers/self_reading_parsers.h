// Parsers of reports with a table heading, several table forms or several
// record kinds: from their first call (or once they recognise their report)
// they read the rest of the report themselves.
#pragma once

namespace convert {

void ParseDAZIX();       // type 12
void ParseEagle();       // type 13
void ParseEEDesigner();  // type 14
void ParseGAP();         // type 17
void ParseGCCAM();       // type 18
void ParseGerbtool();    // types 19 and 39
void ParseMentor();      // type 37
void ParseOptrotech();   // type 38
void ParsePads();        // type 40
void ParsePcad();        // type 42
void ParsePlanMaster();  // type 44
void ParseReportFile();  // type 47
void ParseTango();       // type 49
void ParseZuken();       // type 56

}  // namespace convert
