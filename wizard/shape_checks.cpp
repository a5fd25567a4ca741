/*
 * Validates the values of an aperture row without needing a dialog: each check takes numbers or
 * raw text, stops at the first rule broken and writes a message for it. The size checks share
 * SizeLimit, which depends on the global units and output format, so the same number can pass or
 * fail as those settings change. Codes, counts and angles given as text are read through
 * WholeNumber. The D code check differs from the rest: it returns no message, may ask the user a
 * question and keeps the answer in global flags.
 */
#include "wizard/shape_checks.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "convert/conversion_state.h"
#include "convert/library_messages.h"
#include "convert/text_input.h"
#include "convert/units_keywords.h"
#include "platform/core/numbers.h"
#include "platform/core/paths.h"
#include "platform/core/text_scanner.h"

namespace wizard {

namespace {

// "%g" keeps six significant digits and drops trailing zeros, so limits read as "10" or "25.4" in
// the messages.
std::string General(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Greater(const std::string& what, double limit) {
    return what + " greater than " + General(limit) + ".";
}

}  // namespace

// "12abc" gives 12, and a number beyond the int range gives the nearest int limit. Text without a
// number gives 0, so callers can't tell it from a typed 0.
int WholeNumber(const std::string& text) {
    std::int64_t value = 0;
    const std::string_view trimmed = platform::TrimBlanks(text);
    if (platform::ParseIntPrefix(trimmed, value) == 0) return 0;
    return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// With a scale of 0.001 the limit of 10 becomes 10000 list units. A scale of zero or below is left
// out, which avoids dividing by zero.
double SizeLimit() {
    const double inches = convert::IsMetricOutput() ? 25.4 : 10.0;
    return convert::gUnitsScale > 0.0 ? inches / convert::gUnitsScale : inches;
}

// The label of the second value selects its rule, so the texts "DCode:" and "Hole:" must match the
// dialog's labels exactly. Under any other label the second value is held to the size limit alone.
bool CheckCircleValues(double size, const std::string& secondText, const std::string& sizeLabel,
                       const std::string& secondLabel, std::string& message) {
    const double limit = SizeLimit();
    if (size > limit) {
        message = Greater(sizeLabel, limit);
        return false;
    }
    if (secondLabel == "DCode:") {
        // The D code a cross is drawn with is checked whatever its size.
        const int dcode = WholeNumber(secondText);
        if (dcode < 4 || dcode > 9999) {
            message = secondText + " - invalid D Code";
            return false;
        }
        return true;
    }
    const double second = convert::TextToDouble(secondText);
    if (second > limit) {
        message = Greater(secondLabel, limit);
        return false;
    }
    // A hole as large as the shape passes; it is refused from the first value above that.
    if (secondLabel == "Hole:" && size < second) {
        message = "Hole size is greater than outer dimension.";
        return false;
    }
    return true;
}

bool CheckDrillValues(double diameter, int toolCode, const std::string& toolType,
                      std::string& message) {
    if (diameter > SizeLimit()) {
        message = "Dimension greater than " + General(SizeLimit()) + ".";
        return false;
    }
    if (toolCode < 1 || toolCode > 255) {
        message = "Valid T Codes are between 1 and 255 inclusive.";
        return false;
    }
    // The type is the row number in the dialog's list of four tool types, hence 0 to 3.
    const int type = WholeNumber(toolType);
    if (type < 0 || type > 3) {
        message = toolType + " - invalid tool type.";
        return false;
    }
    return true;
}

bool CheckRoundedRectangleValues(double sizeX, double sizeY, double cornerRadius,
                                 std::string& message) {
    const double limit = SizeLimit();
    if (sizeX > limit) {
        message = Greater("X Dimension:", limit);
    } else if (sizeY > limit) {
        message = Greater("Y Dimension:", limit);
    } else if (cornerRadius > limit) {
        message = Greater("Corner Radius:", limit);
    } else {
        return true;
    }
    return false;
}

bool CheckTargetValues(double dimension, const std::string& targetId, std::string& message) {
    if (dimension > SizeLimit()) {
        message = "Dimension greater than " + General(SizeLimit()) + ".";
        return false;
    }
    const int id = WholeNumber(targetId);
    if (id < 0 || id > 6) {
        message = targetId + " is an invalid target ID";
        return false;
    }
    return true;
}

bool CheckThermalValues(double outer, double inner, double cutWidth, const std::string& cuts,
                        const std::string& angle, std::string& message) {
    // The order matters for the message: the inner diameter and cut width are measured against an
    // outer diameter that has already passed. For an outer diameter of 0.1 the inner may reach 0.1
    // and the cut width 0.05.
    const int cutCount = WholeNumber(cuts);
    const int firstAngle = WholeNumber(angle);
    if (outer > SizeLimit()) {
        message = "Outer diameter cannot be greater than " + General(SizeLimit()) + ".";
    } else if (inner > outer) {
        message = "Inner diamer cannot be greater than outer diameter";
    } else if (cutWidth > outer * 0.5) {
        message = "The cut width cannot be greater than half the outer diameter.";
    } else if (cutCount > 8) {
        message = "8 is the maximum number of cuts.";
    } else if (cutCount < 0) {
        message = "The number of cuts cannot be below 0.";
    } else if (firstAngle < 0 || firstAngle > 359) {
        message = "The first cut angle must lie between 0 and 359 degrees.";
    } else {
        return true;
    }
    return false;
}

bool IsTextValue(const std::string& value) {
    if (value.empty() || value.front() != '<') return false;
    // In "<a>b>" the first '>' is not the last character, so that is no text value. A lone "<"
    // fails too, as find returns npos.
    const std::size_t close = value.find('>');
    return close == value.size() - 1;
}

bool CheckCustomValue(const std::string& value, const std::string& folder, std::string& message) {
    if (IsTextValue(value)) {
        const std::string text = value.substr(1, value.size() - 2);
        if (text.empty()) {
            // The limit of 30 on the whole value is 28 characters of text plus the two brackets.
            message = "No text specified.";
        } else if (value.size() > 30) {
            message = "Text string is longer than 28 characters.";
        } else if (text.find(' ') != std::string::npos) {
            message = "Text string cannot contain spaces.";
        } else {
            return true;
        }
        return false;
    }
    // This must come before the tests below, because front() may not be called on an empty string.
    if (value.empty()) {
        message = "No file name specified.";
        return false;
    }
    // The name must be a plain file of the list's folder (or below it), so that
    // the environment file can only name a file that came with the list.
    const bool plain = value.front() != '/' && value.find("..") == std::string::npos &&
                       value.find_first_of(" \t") == std::string::npos;
    struct stat st {};
    const std::string path = platform::JoinPath(folder, value);
    // The name test comes first, so a refused name is not looked up on disk. S_ISREG turns away
    // directories and devices that bear the name.
    if (plain && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return true;
    message = "Invalid file name - " + value;
    return false;
}

bool CheckDCodeValue(const std::string& value) {
    if (value == "?") return true;
    const int n = WholeNumber(value);
    if (n >= 10 && n <= 9999) return true;
    if (n >= 4 && n <= 9) {
        if (convert::gAllowDCodes4Thru9) return true;
        if (!convert::gDCodes4Thru9Decided) {
            // The flag is set before the question, so a "no" counts as settled too: later codes 4
            // to 9 are then refused without asking again.
            convert::gDCodes4Thru9Decided = true;
            if (convert::AskYesNo("D Codes 4 through 9 are reserved D Codes in the Gerber "
                                  "specification.  Do you want to allow redefinition of these "
                                  "D Codes?")) {
                convert::gAllowDCodes4Thru9 = true;
                return true;
            }
        }
    }
    return false;
}

}  // namespace wizard
