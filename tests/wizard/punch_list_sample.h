#pragma once
// A mill's punch list, a report layout no built-in parser reads: a title line,
// then one aperture a line, its wheel position, a shape word and a size in
// mils ("80X40" for a box). The wizard is taught it once; the template it
// saves and the environment file it writes are given here byte for byte,
// for the wizard's suite and for the driver's.
namespace punchlist {

inline constexpr const char* kReport =
    "PUNCH LIST / MILL 7\n"
    "POS 01 : ROUND 50\n"
    "POS 02 : SQUARE 62\n"
    "POS 03 : ROUND 25\n"
    "POS 04 : BOX 80X40\n";

// A second list of the same layout.
inline constexpr const char* kSecondReport =
    "PUNCH LIST / MILL 9\n"
    "POS 07 : ROUND 12\n"
    "POS 08 : BOX 20X10\n"
    "POS 09 : SQUARE 30\n";

inline constexpr const char* kTypeName = "Mill Punch";

inline constexpr const char* kTemplateFile =
    "Units Index : 1\r\n"
    "Start Import Line : 2\r\n"
    "Tab : 0\r\n"
    "Space : 1\r\n"
    "Comma : 0\r\n"
    "Semicolon : 0\r\n"
    "CharToDigit : 0\r\n"
    "DigitToChar : 0\r\n"
    "Other : \r\n"
    "Treat Consecutive Separators as one : 1\r\n"
    "Text Qualifier : {none}\r\n"
    "Aperture Position : 1\r\n"
    "D Code : 2\r\n"
    "Shape : 4\r\n"
    "Custom : 0\r\n"
    "X : 5\r\n"
    "Y : 5\r\n"
    "Hole : 0\r\n"
    "Rotation : 0\r\n"
    "Outer : 0\r\n"
    "Inner : 0\r\n"
    "Inner Default : 0\r\n"
    "Cuts : 0\r\n"
    "Cuts Default : 4\r\n"
    "Cut Width : 0\r\n"
    "Cut Width Default : 0.015\r\n"
    "Angle : 0\r\n"
    "Angle Default : 0\r\n"
    "Shapes :\r\n"
    "\tROUND = Round\r\n"
    "\tSQUARE = Square\r\n"
    "\tBOX = Rectangle\r\n"
    "Guess Mode : 2\r\n"
    "Guess Number Mapped : 3\r\n";

// Positions 1 to 4 are D10 to D13; sizes in inches; the box is 0.08 by 0.04.
// The number format is the one the driver asks for (2.4, absolute, leading
// zeros omitted, multi-quadrant arcs).
inline constexpr const char* kEnvironment =
    "[<4\r\n"
    "in.pho\r\n"
    "2 4 11\r\n"
    "10 0 0.05 0\r\n"
    "11 1 0.062 0\r\n"
    "12 0 0.025 0\r\n"
    "13 2 0.08 0.04\r\n"
    "0\r\n"
    "0\r\n"
    "18688 20736 20224\r\n"
    "1.0 1.0 0.0005\r\n"
    "0 0\r\n"
    "]\r\n";

}  // namespace punchlist
