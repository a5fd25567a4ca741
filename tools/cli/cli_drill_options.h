// The NC drill settings that the batch driver's load step takes as
// "--option KEY=VALUE":
//
//   DrillFormat=WORD,...   the drill number format: "leading" or "trailing"
//                          (the zeros omitted), "absolute" or "incremental",
//                          "inch" or "metric", and the digits as "I.D"
//                          (e.g. 2.4); parts not named keep their setting
//   gDrillDialect=NAME     excellon, wessel or sieb-meyer (or 0, 1, 2)
#pragma once

#include <string>

namespace cli {

// True when the key is one of the drill settings; *error is then empty, or
// says why the value was refused (the setting is unchanged).
bool ApplyDrillOption(const std::string& key, const std::string& value, std::string* error);

}  // namespace cli
