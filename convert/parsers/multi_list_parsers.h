// Reports that hold several aperture lists: the user picks one (in a dry run
// the first is taken) and only that list is converted.
#pragma once

namespace convert {

void ParseApSource25();  // type 80: "List n" headings
void ParseApSource47();  // type 102: "LANGUAGE=" sections
// Reads on to the line that begins section index (from 0) of those beginning
// "LANGUAGE="; false when the input ends first.
bool SkipToLanguageList(int index);

}  // namespace convert
