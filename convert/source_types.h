// The 107 built-in source types of aperture reports: their names, which the
// import dialog lists and the option FileType names, and their parsers, which
// the line loop calls with each line of a list.
#pragma once

namespace convert {

inline constexpr int kApertureSourceCount = 107;

// Type numbers the run treats apart.
inline constexpr int kTypeCadence = 4;
inline constexpr int kTypeCadstar = 6;
inline constexpr int kTypeCBDS = 8;
inline constexpr int kTypeConsultech = 10;
inline constexpr int kTypeQuorvinEnvironment = 34;
inline constexpr int kTypePar = 41;
inline constexpr int kTypePcad = 42;
inline constexpr int kTypeRacalRedac = 46;
inline constexpr int kTypeApSource13 = 68;
inline constexpr int kTypeApSource25 = 80;
inline constexpr int kTypeApSource47 = 102;

using ApertureParser = void (*)();

// Null-ended.
extern const char* const ApertureSourceNames[kApertureSourceCount + 1];
extern const ApertureParser ApertureParserTable[kApertureSourceCount];

// The row of a type whose parser this build does not have: it reports that
// (not in a dry run) and ends the run.
void ParserNotAvailable();

// The first row whose name begins with text, without regard to case; -1 for
// none or an empty text.
int FindApertureSourceType(const char* text);

}  // namespace convert
