/*
 * Reads, checks, compares and writes wizard templates, which are text files with one "key : value"
 * line per setting in a fixed order. Read and FormatWizardTemplate are mirror images and must
 * change together; the table kFieldLines drives both for the field numbers and their defaults, and
 * SameSettings walks it too. The Check functions refuse values that the format could not hold, and
 * WriteTemplateFile calls them before it opens the file. WriteWizardTemplate stores under a type
 * name in the wizard folder, while RewriteWizardTemplate goes straight back to the path the
 * template already has.
 */
#include "wizard/wizard_template.h"

#include <sys/stat.h>

#include <filesystem>
#include <string_view>
#include <system_error>

#include "convert/conversion_request.h"
#include "convert/conversion_state.h"
#include "convert/library_helpers.h"
#include "convert/library_messages.h"
#include "convert/source_types.h"
#include "platform/core/numbers.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "platform/core/text_file.h"
#include "platform/core/text_scanner.h"

namespace wizard {

namespace {

constexpr const char* kWizardKey = "Software\\Quorvin";
constexpr const char* kWizardValue = "Aperture Wizard Directory";

void Inform(const std::string& text) {
    convert::ShowLibraryMessage(convert::MessageStyle::Information, text);
}

// Matches key at the start of line as scanf matches a format: a blank of the
// key takes any run of white space, even none. The rest follows in rest.
bool MatchKey(std::string_view line, std::string_view key, std::string_view& rest) {
    // With the key "Tab :" both "Tab : 1" and "Tab:1" match, leaving " 1" and "1". On a mismatch
    // rest is not set.
    platform::TextScanner scan(line);
    for (const char c : key) {
        if (c == ' ') {
            scan.SkipBlanks();
        } else if (!scan.Skip(c)) {
            return false;
        }
    }
    rest = scan.Rest();
    return true;
}

// "key %d": the number after the key and any white space.
bool ScanInt(std::string_view line, std::string_view key, std::int32_t& value) {
    std::string_view rest;
    if (!MatchKey(line, key, rest)) return false;
    // Only a leading number is needed, so text after it is ignored.
    return platform::ParseIntPrefix(platform::TrimBlanks(rest), value) > 0;
}

bool ScanDouble(std::string_view line, std::string_view key, double& value) {
    std::string_view rest;
    if (!MatchKey(line, key, rest)) return false;
    return platform::ParseDoublePrefix(platform::TrimBlanks(rest), value) > 0;
}

// atoi: a leading number after white space, 0 when there is none.
std::int32_t LeadingInt(std::string_view text) {
    std::int32_t value = 0;
    // "12x" gives 12 and "abc" gives 0, so a caller cannot tell a missing number from a written 0.
    if (platform::ParseIntPrefix(platform::TrimBlanks(text), value) == 0) return 0;
    return value;
}

// The items of a ", "-joined list as they stand: those ended by a comma, and
// what follows the last comma.
struct ListItems {
    // "10, 25, 40" gives the items "10" and "25" and the remainder "40". The items are copies,
    // since the line they come from is reused for the next read.
    explicit ListItems(std::string_view text) {
        for (std::size_t comma = text.find(','); comma != std::string_view::npos;
             comma = text.find(',')) {
            items.emplace_back(text.substr(0, comma));
            // Skips the comma and the one character after it, which is taken to be the blank of
            // the separator. The minimum covers a comma at the very end of the text.
            text.remove_prefix(std::min(text.size(), comma + 2));
        }
        remainder = text;
    }
    std::vector<std::string> items;
    std::string remainder;
};

// The unsigned value keeps bytes from 128 up, as in UTF-8 text, from looking like negative control
// codes where char is signed.
bool HasControl(std::string_view text, bool tabAllowed) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 32 && !(tabAllowed && c == '\t')) || u == 127) return true;
    }
    return false;
}

struct FieldLine {
    const char* key;
    // Null marks the line whose value is the double cutWidthDefault; each loop over the table
    // handles that line separately.
    std::int32_t WizardTemplate::*field;
    const char* failure;  // null: the line may be missing
};

// The order here is the order of the lines in the file, for reading as well as writing. A new line
// should have a null failure text, or templates stored without it could no longer be read.
const FieldLine kFieldLines[] = {
    {"Aperture Position :", &WizardTemplate::apertureMode,
     "Unable to read what the D Code field number represents in %s"},
    {"D Code :", &WizardTemplate::dcodeField, "Unable to read D Code field number in %s"},
    {"Shape :", &WizardTemplate::shapeField, "Unable to read shape field number in %s"},
    {"Custom :", &WizardTemplate::customField,
     "Unable to read custom file name field number in %s"},
    {"X :", &WizardTemplate::xField, "Unable to read X field number in %s"},
    {"Y :", &WizardTemplate::yField, "Unable to read Y field number in %s"},
    {"Hole :", &WizardTemplate::holeField, "Unable to read Hole field number in %s"},
    {"Rotation :", &WizardTemplate::rotationField, "Unable to read rotation field number in %s"},
    {"Outer :", &WizardTemplate::outerField, "Unable to read outer field number in %s"},
    {"Inner :", &WizardTemplate::innerField, "Unable to read inner field number in %s"},
    {"Inner Default :", &WizardTemplate::innerDefault, nullptr},
    {"Cuts :", &WizardTemplate::cutsField, "Unable to read number of cuts field number in %s"},
    {"Cuts Default :", &WizardTemplate::cutsDefault, nullptr},
    {"Cut Width :", &WizardTemplate::cutWidthField, "Unable to read cut width field number in %s"},
    {"Cut Width Default :", nullptr, nullptr},
    {"Angle :", &WizardTemplate::angleField, "Unable to read angle field number in %s"},
    {"Angle Default :", &WizardTemplate::angleDefault, nullptr},
};

// "\t%50[^\n=]=%50[^\n]": a found name and its program shape, trimmed.
bool ScanShapeLine(std::string_view line, std::string& found, std::string& mapped) {
    // "\tROUND = Circle" gives "ROUND" and "Circle". False means that the line is not a shape
    // line, which is how Read finds the end of the list; found and mapped are then unchanged.
    if (line.empty() || line.front() != '\t') return false;
    line.remove_prefix(1);
    const std::size_t equals = line.find('=');
    if (equals == 0 || equals == std::string_view::npos || equals > kTemplateWordLimit)
        return false;
    std::string_view second = line.substr(equals + 1);
    if (second.empty()) return false;
    second = second.substr(0, kTemplateWordLimit);
    found = std::string(platform::TrimBlanks(line.substr(0, equals)));
    mapped = std::string(platform::TrimBlanks(second));
    return true;
}

// An empty qualifier is the same as none, and is written as none.
std::string QualifierText(const std::string& qualifier) {
    return qualifier.empty() ? kNoQualifier : qualifier;
}

}  // namespace

WizardTemplate::WizardTemplate() {
    // The default is fixed when the object is built, so a later change of the settings does not
    // reach it. Read replaces it if the file has a "Cut Width Default :" line.
    if (convert::gCurrentSettings.formatFlags & convert::kMetricOutput) cutWidthDefault = 0.04;
}

// Needs path to be set and the lists to be empty, because it appends to them. After a failure the
// object keeps whatever was read up to that point, so it should not be used.
bool WizardTemplate::Read(bool quiet) {
    auto fail = [&](const char* message) {
        if (!quiet) {
            std::string text = message;
            // Each message passed in must contain "%s"; without it find returns npos and replace
            // throws.
            text.replace(text.find("%s"), 2, path);
            Inform(text);
        }
        return false;
    };
    platform::TextFile file;
    if (!file.Open(path, "r")) return fail("Unable to open %s.");
    std::string line;
    auto next = [&file](std::string& to) { return file.ReadLine(to); };
    std::int32_t value = 0;

    // The range is tested before the value is narrowed to eight bits. Whether a unit with that
    // index exists is not tested here; LoadTemplate clamps it.
    if (!next(line) || !ScanInt(line, "Units Index :", value) || value < -128 || value > 127)
        return fail("Unable to read units from %s");
    unitsIndex = static_cast<std::int8_t>(value);
    if (!next(line) || !ScanInt(line, "Start Import Line :", startLine))
        return fail("Unable to read start import line from %s");

    if (!next(line)) return fail("Unable to read field separator information from %s");
    // This line decides the layout. It is compared character by character, blanks included, unlike
    // the keys that go through MatchKey.
    if (line.compare(0, 10, "Columns : ") == 0) {
        fixedColumns = 1;
        // "Columns : 8, 20, 31" puts 8 and 20 into items and 31 into the remainder. With no breaks
        // the remainder is empty, reads as 0 and adds nothing.
        const ListItems list(std::string_view(line).substr(10));
        for (const std::string& item : list.items)
            breaks.push_back(static_cast<std::uint32_t>(LeadingInt(item)));
        // A last item that reads as 0 is not a break.
        if (const std::int32_t last = LeadingInt(list.remainder); last != 0)
            breaks.push_back(static_cast<std::uint32_t>(last));
    } else {
        const char* const failure = "Unable to read field separator information from %s";
        std::int32_t* const flags[] = {&tab,       &space,       &comma,
                                       &semicolon, &charToDigit, &digitToChar};
        const char* const keys[] = {
            "Tab :", "Space :", "Comma :", "Semicolon :", "CharToDigit :", "DigitToChar :"};
        // The first key is tried on the line already read for the layout test, so a new line is
        // fetched only from the second key on.
        for (int i = 0; i < 6; ++i) {
            if (i > 0 && !next(line)) return fail(failure);
            if (!ScanInt(line, keys[i], *flags[i])) return fail(failure);
        }
        // The blank after the colon is part of the match, which is why the line is written with it
        // even when there are no other separators.
        if (!next(line) || line.compare(0, 8, "Other : ") != 0) return fail(failure);
        ListItems list(std::string_view(line).substr(8));
        for (std::string& item : list.items) otherSeparators.push_back(std::move(item));
        if (!list.remainder.empty()) otherSeparators.push_back(std::move(list.remainder));
        if (!next(line) ||
            !ScanInt(line, "Treat Consecutive Separators as one :", consecutiveAsOne))
            return fail("Unable to read consecutive separators information in %s");
        std::string_view rest;
        if (!next(line) || !MatchKey(line, "Text Qualifier :", rest))
            return fail("Unable to read text qualifier information in %s");
        // The first word of at most nine characters; none stands for no qualifier.
        const std::vector<std::string_view> words = platform::SplitWords(rest, 1);
        qualifier = words.empty() ? kNoQualifier : std::string(words.front().substr(0, 9));
    }

    // While pending is true, line holds text that no key has taken yet. If "Inner Default :" is
    // missing, "Cuts : 3" fails that key and stays in line for the next one.
    bool pending = next(line);
    for (const FieldLine& field : kFieldLines) {
        const bool scanned =
            pending && (field.field ? ScanInt(line, field.key, this->*field.field)
                                    : ScanDouble(line, field.key, cutWidthDefault));
        if (!scanned) {
            if (field.failure) return fail(field.failure);
            continue;  // an optional line that is not there: offer the line to the next key
        }
        pending = next(line);
    }
    if (!pending || line.compare(0, 8, "Shapes :") != 0)
        return fail("Unable to read shape mapping information in %s");

    std::string found, mapped;
    bool more = next(line);
    // The first line that is not a shape line ends the list and stays in line for the guess mode
    // test below.
    while (more && ScanShapeLine(line, found, mapped)) {
        foundShapes.push_back(found);
        mappedShapes.push_back(mapped);
        more = next(line);
    }
    // After a failed read the content of line cannot be relied on; emptied, it matches no key.
    if (!more) line.clear();
    // The guess section may be missing altogether, and the read still succeeds. A mode of 0 has no
    // further lines.
    if (ScanInt(line, "Guess Mode :", guessMode) && guessMode != 0 && next(line)) {
        if (line.compare(0, 15, "Guess Strings :") == 0) {
            // The strings are not trimmed, because blanks in them may matter for the comparison. A
            // line holding just the tab ends the list.
            while (next(line) && line.size() > 1 && line.front() == '\t')
                guessStrings.push_back(line.substr(1, kTemplateWordLimit));
        } else {
            ScanInt(line, "Guess Number Mapped :", guessCount);
        }
    }
    return true;
}

// Compares what the chosen layout uses: two templates split by characters are the same even if
// their breaks differ. Name, path and guess settings are not compared.
bool WizardTemplate::SameSettings(const WizardTemplate& other) const {
    if (unitsIndex != other.unitsIndex || startLine != other.startLine ||
        fixedColumns != other.fixedColumns)
        return false;
    if (fixedColumns) {
        if (breaks != other.breaks) return false;
    } else if (tab != other.tab || space != other.space || comma != other.comma ||
               semicolon != other.semicolon || charToDigit != other.charToDigit ||
               digitToChar != other.digitToChar || otherSeparators != other.otherSeparators ||
               consecutiveAsOne != other.consecutiveAsOne ||
               QualifierText(qualifier) != QualifierText(other.qualifier)) {
        return false;
    }
    for (const FieldLine& field : kFieldLines)
        if (field.field && this->*field.field != other.*field.field) return false;
    // Equal means neither smaller nor greater, so a NaN would not count as a difference.
    return !(cutWidthDefault < other.cutWidthDefault) &&
           !(cutWidthDefault > other.cutWidthDefault) && foundShapes == other.foundShapes &&
           mappedShapes == other.mappedShapes;
}

// Like the other checks, returns the text to show, or an empty string when the name can be used.
// The name becomes part of a path, so slashes and ".." are refused anywhere in it, even in "a..b".
std::string CheckTypeName(const std::string& typeName) {
    if (typeName.empty()) return "Please enter a type name.";
    if (HasControl(typeName, false)) return "A type name cannot hold control characters.";
    if (typeName.find_first_of("/\\") != std::string::npos ||
        typeName.find("..") != std::string::npos)
        return "The type name " + typeName + " cannot be used as a file name.";
    return "";
}

std::string CheckOtherSeparator(const std::string& separator) {
    if (separator.size() != 1) return "A field separator is one character.";
    // The list is stored joined by ", ": the separators "," and "|" would be written as ",, |" and
    // read back as an empty item and " |".
    if (separator == ",") return "Use the Comma box to separate fields by commas.";
    if (separator == "\r" || separator == "\n") return "A line break cannot separate fields.";
    return "";
}

std::string CheckShapeName(const std::string& shapeName) {
    if (platform::TrimBlanks(shapeName).empty()) return "A shape name cannot be empty.";
    if (shapeName.size() > kTemplateWordLimit)
        return "The shape name " + shapeName + " is longer than 50 characters.";
    // Reading splits at the first "=" and trims both sides, so a name with either would come back
    // changed: " A" would return as "A".
    if (shapeName.find('=') != std::string::npos || HasControl(shapeName, false) ||
        platform::TrimBlanks(shapeName).size() != shapeName.size())
        return "The shape name " + shapeName +
               " cannot be kept: it holds \"=\", a control character or outer blanks.";
    return "";
}

std::string CheckGuessString(const std::string& guess) {
    if (guess.empty()) return "A guess string cannot be empty.";
    if (guess.size() > kTemplateWordLimit)
        return "The guess string " + guess + " is longer than 50 characters.";
    // A tab is allowed since only the first character of the stored line is the marker; reading
    // removes that one and keeps the rest.
    if (HasControl(guess, true)) return "A guess string cannot hold a line break.";
    return "";
}

// Returns the first problem found, or an empty string. Settings that will not be written are not
// checked, so a bad separator does not stop a template with fixed columns.
std::string CheckTemplate(const WizardTemplate& t) {
    if (!t.fixedColumns) {
        for (const std::string& separator : t.otherSeparators)
            if (std::string problem = CheckOtherSeparator(separator); !problem.empty())
                return problem;
        const std::string& q = t.qualifier;
        // Read keeps only the first word and at most nine characters of it, so "ab cd" would come
        // back as "ab".
        if (q.size() > 9 || platform::SplitWords(q).size() > 1 || HasControl(q, false))
            return "The text qualifier " + q + " cannot be kept.";
    }
    // The two lists are paired by index, and the loop below relies on their equal length.
    if (t.foundShapes.size() != t.mappedShapes.size()) return "The shape mapping is incomplete.";
    for (std::size_t i = 0; i < t.foundShapes.size(); ++i) {
        if (std::string problem = CheckShapeName(t.foundShapes[i]); !problem.empty())
            return problem;
        // A found name without a program shape is written with an empty one.
        if (!t.mappedShapes[i].empty())
            if (std::string problem = CheckShapeName(t.mappedShapes[i]); !problem.empty())
                return problem;
    }
    // Guess strings are written in mode 1 only, so they are checked only then.
    if (t.guessMode == 1)
        for (const std::string& guess : t.guessStrings)
            if (std::string problem = CheckGuessString(guess); !problem.empty()) return problem;
    return "";
}

// Does no checking of its own; WriteTemplateFile runs CheckTemplate first. A line added or moved
// here needs the same change in Read.
std::string FormatWizardTemplate(const WizardTemplate& t) {
    std::string out;
    auto number = [&](const char* key, long long value) {
        out += key;
        out += ' ';
        out += std::to_string(value);
        out += '\n';
    };
    // The key brings its own trailing blank, and text turns an item into characters: the breaks 8
    // and 20 give "Columns : 8, 20".
    auto list = [&](const char* key, const auto& items, auto&& text) {
        out += key;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i) out += ", ";
            out += text(items[i]);
        }
        out += '\n';
    };
    number("Units Index :", t.unitsIndex);
    number("Start Import Line :", t.startLine);
    if (t.fixedColumns) {
        list("Columns : ", t.breaks, [](std::uint32_t b) { return std::to_string(b); });
    } else {
        number("Tab :", t.tab);
        number("Space :", t.space);
        number("Comma :", t.comma);
        number("Semicolon :", t.semicolon);
        number("CharToDigit :", t.charToDigit);
        number("DigitToChar :", t.digitToChar);
        list("Other : ", t.otherSeparators, [](const std::string& s) { return s; });
        number("Treat Consecutive Separators as one :", t.consecutiveAsOne);
        out += "Text Qualifier : ";
        out += QualifierText(t.qualifier);
        out += '\n';
    }
    for (const FieldLine& field : kFieldLines) {
        if (field.field) {
            number(field.key, t.*field.field);
        } else {
            out += field.key;
            out += ' ' + platform::FormatGeneral(t.cutWidthDefault) + '\n';
        }
    }
    out += "Shapes :\n";
    // The blank after "=" is written even when the program shape is empty, and ScanShapeLine needs
    // it: it refuses a line that ends right at the equals sign.
    for (std::size_t i = 0; i < t.foundShapes.size(); ++i)
        out += '\t' + t.foundShapes[i] + " = " +
               (i < t.mappedShapes.size() ? t.mappedShapes[i] : std::string()) + '\n';
    number("Guess Mode :", t.guessMode);
    // Modes other than 1 and 2 write nothing after the mode line.
    if (t.guessMode == 1) {
        out += "Guess Strings :\n";
        for (const std::string& guess : t.guessStrings) out += '\t' + guess + '\n';
    } else if (t.guessMode == 2) {
        number("Guess Number Mapped :", t.guessCount);
    }
    return out;
}

namespace {

// The file at path holds t afterwards, or the user was told why not.
bool WriteTemplateFile(const WizardTemplate& t, const std::string& path) {
    // The check has to come before the open, since opening for writing empties an existing file; a
    // refused template leaves the old one as it was.
    if (std::string problem = CheckTemplate(t); !problem.empty()) {
        Inform(problem);
        return false;
    }
    platform::TextFile file;
    if (!file.Open(path, "w")) {
        Inform("Unable to open " + path + ".");
        return false;
    }
    const bool written = file.Write(FormatWizardTemplate(t));
    // Close is called first so that the file is closed even after a failed write. Its result
    // counts too, because buffered text may only reach the disk at that point.
    if (!file.Close() || !written) {
        Inform("Unable to write " + path + ".");
        return false;
    }
    return true;
}

bool MakeFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The folder itself is tested instead of the error code, so one that already exists counts as
    // success.
    return IsDirectory(folder.c_str());
}

}  // namespace

std::string WizardTemplatePath(const std::string& folder, const std::string& typeName) {
    return platform::JoinPath(folder, typeName + ".wzd");
}

// False covers refusals by the user as well as failures; declining a question shows no further
// message. The type name is checked first, before any question is asked or folder created.
bool WriteWizardTemplate(const WizardTemplate* t, const std::string& typeName,
                         bool noOverwriteQuestion) {
    if (t == nullptr) return false;
    if (std::string problem = CheckTypeName(typeName); !problem.empty()) {
        Inform(problem);
        return false;
    }
    std::string folder = convert::GetWizardDirectory();
    if (folder.empty()) {
        if (!convert::BrowseForFolder(
                folder,
                "Please select the directory where you would like to store your "
                "wizard files."))
            return false;
        // The chosen folder is stored as a setting before it is used, and if that fails no
        // template is written.
        if (!SetWizardDirectory(folder)) {
            Inform("Unable to set wizard directory in the registry");
            return false;
        }
        MakeFolder(folder);
    }
    // Also reached right after a folder was chosen, if creating it did not work. Should it fail
    // again here, opening the file reports it.
    if (!IsDirectory(folder.c_str())) {
        if (!convert::AskYesNo(folder + " does not exist.  Would you like to create it?"))
            return false;
        MakeFolder(folder);
    }
    const std::string path = WizardTemplatePath(folder, typeName);
    // The flag suppresses this question only; the one about creating a missing folder is still
    // asked.
    if (!noOverwriteQuestion && platform::FileExists(path) &&
        !convert::AskYesNo("The file " + path + " already exits. Do you want to overwrite it?"))
        return false;
    // The names of the built-in sources are reserved. The comparison is exact, so a name differing
    // only in case is accepted.
    for (int type = 0; type < convert::kApertureSourceCount; ++type) {
        if (typeName == convert::ApertureSourceNames[type]) {
            Inform("The type name " + typeName + " is already being used.");
            return false;
        }
    }
    return WriteTemplateFile(*t, path);
}

// Overwrites without asking, and returns false without a message when the template has no path
// yet.
bool RewriteWizardTemplate(const WizardTemplate& t) {
    if (t.path.empty()) return false;
    return WriteTemplateFile(t, t.path);
}

bool SetWizardDirectory(const std::string& folder) {
    // The user's own value; a system-wide one stays as the default beneath it.
    return platform::SetSettingString(platform::SettingsRoot::LocalMachine, kWizardKey,
                                      kWizardValue, folder);
}

bool IsDirectory(const char* path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a folder counts as one. Null and a failed stat
    // both give false.
    return path != nullptr && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace wizard
