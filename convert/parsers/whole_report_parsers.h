// Parsers that read the whole report at their first call: the line they are
// called with and every line after it (some rewind and read it twice), so the
// run's line loop finds the end of the input when they return.
#pragma once

namespace convert {

void ParseCBDS();                // type 8
void ParseHadco();               // type 20
void ParseQuorvinEnvironment();  // type 34
void ParseTelesis();             // type 51
void ParseUlti();                // type 54
void ParseApSource17();          // type 72
void ParseApSource23();          // type 78
void ParseApSource24();          // type 79
void ParseApSource37();          // type 92
void ParseApSource39();          // type 94
void ParseApSource50();          // type 105

}  // namespace convert
