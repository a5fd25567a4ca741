// The library's dialogs, menus and strings sit in the shared resource model
// under numbers of their own: the library's number plus kLibraryResourceBase.
#pragma once

#include <string>

namespace wizard {

inline constexpr int kLibraryResourceBase = 10000;
constexpr int LibraryResource(int number) { return kLibraryResourceBase + number; }

// Templates of the wizard's pages.
inline constexpr int kStep1Template = LibraryResource(107);
inline constexpr int kStep2SeparatedTemplate = LibraryResource(155);
inline constexpr int kStep2ColumnsTemplate = LibraryResource(156);
inline constexpr int kStep3Template = LibraryResource(164);
inline constexpr int kStep4Template = LibraryResource(166);
inline constexpr int kStep5Template = LibraryResource(167);

// The library's string of a control: "prompt\ntip" or a plain text.
std::string LibraryString(int number);

}  // namespace wizard
