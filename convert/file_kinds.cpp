/*
 * Decides what kind of file a path names, going from cheap tests to costly ones: the extension,
 * the first bytes and line, the plot or drill commands, the netlist records and last the aperture
 * list parsers. The first stage that decides ends the search, and a recognised kind is recorded
 * through CFileInfo::AddFile, which may measure the file while it is still open. The stages share
 * one global input file, so it has to be rewound between them. DetectFileKind runs them in order
 * and returns true for aperture lists only.
 */
#include "convert/file_kinds.h"

#include <cstdint>
#include <cstring>

#include "convert/classify_input.h"
#include "convert/conversion_hooks.h"
#include "convert/conversion_run.h"
#include "convert/export_hooks.h"
#include "convert/file_info.h"
#include "convert/parser_machinery.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "convert/type_guess.h"
#include "platform/core/numbers.h"
#include "platform/core/paths.h"
#include "platform/core/text_scanner.h"

namespace convert {

// Indexed by the kind number, so the order must match the kind constants; ToOptionString reads it
// that way. The null ends the list.
const char* const FileKindNames[kFileKindCount + 1] = {"ENVIRONMENT",
                                                       "APERTURE",
                                                       "HPGL",
                                                       "GERBER",
                                                       "NC-Excellon",
                                                       "NC-Wessel",
                                                       "NC-Sieb & Meyer",
                                                       "MDA",
                                                       "EXT. GERBER",
                                                       "ZIP",
                                                       "PAK",
                                                       "ARJ",
                                                       "LZH",
                                                       "DXF",
                                                       "BIN",
                                                       "JOB",
                                                       "IPC-D-356",
                                                       "F04",
                                                       nullptr};

namespace {

constexpr int kPlotLineLimit = 400;
// A list of one or two apertures is taken only when it is this small.
constexpr long kSmallListBytes = 500;
constexpr int kNetlistLineLimit = 400;

// "X%dY%d" read from the position: both numbers found.
bool ScansXY(std::string_view text) {
    int x = 0, y = 0;
    return ScanText(text, "X%dY%d", {&x, &y}) == 2;
}

bool BeginsWith(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

// The extension of the path's file name, upper-cased.
std::string UpperExtension(const std::string& path) {
    return platform::UpperCase(platform::ExtensionOf(path.c_str()));
}

// A command at the line's start or after a ';', followed by a parameter list
// (digits, blanks, ',' and '-') up to the line end or ';'; commas counts the
// commas of the first such list.
bool CommandWithParameters(const std::string& line, std::size_t at, std::size_t length,
                           int* commas) {
    // PU100,200; passes with one comma, while PUMP; fails at the M. A list that reaches the end of
    // the text without a line end or ';' fails too, and then commas is left unset.
    if (at != 0 && line[at - 1] != ';') return false;
    int count = 0;
    for (std::size_t i = at + length; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\n' || c == ';') {
            if (commas != nullptr) *commas = count;
            return true;
        }
        if (c == ',') {
            ++count;
        } else if (!platform::IsDigit(c) && c != ' ' && c != '\t' && c != '-') {
            return false;
        }
    }
    return false;
}

// A coordinate block: from one of its X's, X, Y and D numbers and then a
// '*', or X and Y numbers, a '*' and the next block's D or X; or, without a
// D, the whole line X, Y, '*'.
bool IsGerberBlock(const std::string& line) {
    int x = 0, y = 0, d = 0;
    char c = 0;
    const std::size_t firstX = line.find('X');
    const std::size_t firstY = firstX == std::string::npos ? firstX : line.find('Y', firstX);
    const std::size_t firstD = firstY == std::string::npos ? firstY : line.find('D', firstY);
    if (firstD != std::string::npos && line.find('*', firstD) != std::string::npos) {
        // Each X is tried in turn, as the first may belong to something else in the line.
        // X100Y200D01* passes by the first form and X100Y200*D02 by the second. When none fits,
        // the whole-line form below is not tried.
        for (std::size_t at = firstX; at != std::string::npos; at = line.find('X', at + 1)) {
            const std::string_view from = std::string_view(line).substr(at);
            if (ScanText(from, "X%dY%dD%d%c", {&x, &y, &d, &c}) == 4 && c == '*') return true;
            if (ScanText(from, "X%dY%d*%c", {&x, &y, &c}) == 3 && (c == 'D' || c == 'X'))
                return true;
        }
        return false;
    }
    // The character after the '*' must be a line end, so the line has to be passed with its line
    // end still on it.
    return ScanText(line, "X%dY%d*%c", {&x, &y, &c}) == 3 && (c == '\r' || c == '\n');
}

bool HasXYPair(const std::string& line, std::size_t from) {
    const std::size_t x = line.find('X', from);
    return x != std::string::npos && ScansXY(std::string_view(line).substr(x));
}

}  // namespace

bool HpglCommandAt(const std::string& line, const char* command) {
    const std::size_t length = std::strlen(command);
    for (std::size_t at = line.find(command); at != std::string::npos;
         at = line.find(command, at + 1)) {
        if (at != 0 && line[at - 1] != ';') continue;
        const std::size_t after = at + length;
        // The command may run straight into PA or PR, as in PUPA100,100; which the parameter test
        // would refuse because of the letters.
        if (after + 1 < line.size() && line[after] == 'P' &&
            (line[after + 1] == 'A' || line[after + 1] == 'R'))
            return true;
        if (CommandWithParameters(line, at, length, nullptr)) return true;
    }
    return false;
}

bool HpglEdgeWedge(const std::string& line) {
    for (std::size_t at = line.find("EW"); at != std::string::npos; at = line.find("EW", at + 1)) {
        // EW100,0,90; has two commas and passes; other comma counts are taken for chance letters
        // in some other text.
        int commas = 0;
        if (CommandWithParameters(line, at, 2, &commas) && (commas == 2 || commas == 3))
            return true;
    }
    return false;
}

bool HpglLabelDirection(const std::string& line) {
    if (line.find("LB") == std::string::npos) return false;
    // DR is looked for only when the line has no DI, and only the first place found is tested.
    // DI0,1;LBTEXT passes with its one comma.
    std::size_t at = line.find("DI");
    if (at == std::string::npos) at = line.find("DR");
    if (at == std::string::npos) return false;
    int commas = 0;
    return CommandWithParameters(line, at, 2, &commas) && commas == 1;
}

bool IsWesselLine(const std::string& line) {
    if (!BeginsWith(line, "M1")) return false;
    const std::size_t x = line.find('X');
    const std::size_t y = line.find('Y');
    if (x == std::string::npos || y == std::string::npos) return false;
    for (std::size_t i = 1; i < line.size(); ++i) {
        // Only the first X and the first Y are excused, so a second one of either refuses the
        // line. M19 X100 Y-50 passes.
        if (i == x || i == y) continue;
        const char c = line[i];
        if (!platform::IsDigit(c) && !platform::IsBlank(c) && c != '-') return false;
    }
    return true;
}

// Returns true when the name settles the matter, which for EXP means that nothing is recorded. The
// file is not open yet when DetectFileKind calls this, so the table may hold only kinds that
// AddFile does not measure.
bool KindByName(const std::string& path, CFileInfo& info) {
    static const struct {
        const char* extension;
        int kind;
    } kNamedKinds[] = {{"ZIP", kKindZip}, {"PAK", kKindPak}, {"ARJ", kKindArj}, {"LZH", kKindLzh},
                       {"DXF", kKindDxf}, {"F02", kKindIpc}, {"F04", kKindF04}};
    const std::string extension = UpperExtension(path);
    for (const auto& named : kNamedKinds) {
        if (extension == named.extension) {
            info.AddFile(named.kind, path, 0);
            return true;
        }
    }
    // Export files are passed over.
    return extension == "EXP";
}

// True means that no further stage is to run, not that a kind was found: an exe without either
// archive mark and a file with no line to read both end here without a record.
bool KindByHeader(const std::string& path, CFileInfo& info) {
    std::string line;
    const char* extension = platform::ExtensionOf(path.c_str());
    if (std::strcmp(extension, "exe") == 0 || std::strcmp(extension, "EXE") == 0) {
        // A self-extracting archive.
        if (ReadClassifiedLine(0, line)) {
            if (BeginsWith(line, "PK")) {
                info.AddFile(kKindZip, path, 0);
            } else if (line.find("LHA") != std::string::npos) {
                info.AddFile(kKindLzh, path, 0);
            }
        }
        return true;
    }
    const std::string head = ReadClassifiedBytes(4);
    if (head.size() == 4) {
        // Puts the bytes together lowest first whatever the machine's byte order: 01 02 00 00
        // gives 513. Going through uint8_t keeps a byte above 127 from spreading its sign into the
        // higher bits.
        const std::uint32_t magic =
            static_cast<std::uint8_t>(head[0]) |
            static_cast<std::uint32_t>(static_cast<std::uint8_t>(head[1])) << 8 |
            static_cast<std::uint32_t>(static_cast<std::uint8_t>(head[2])) << 16 |
            static_cast<std::uint32_t>(static_cast<std::uint8_t>(head[3])) << 24;
        for (const std::uint32_t jobMagic :
             {12349876u, 93936001u, 98761234u, 99232232u, 199511287u, 945232440u, 987655678u}) {
            if (magic == jobMagic) {
                info.AddFile(kKindJob, path, 0);
                return true;
            }
        }
    }
    // The four bytes just read belong to the first line, which is now needed whole.
    RewindClassifiedFile();
    if (!ReadClassifiedLine(0, line)) return true;
    if (BeginsWith(line, "Quorvin Technology") && line.find("JOB") != std::string::npos) {
        info.AddFile(kKindBin, path, 0);
        return true;
    }
    if (BeginsWith(line, "C$4")) {
        info.AddFile(kKindF04, path, 0);
        return true;
    }
    if (BeginsWith(line, "%%3000") || BeginsWith(line, "%%1000")) {
        info.AddFile(kKindSiebMeyer, path, 0);
        return true;
    }
    return false;
}

// Reads the file with one tape code and returns the first kind that a line proves, or -1 at the
// end of the input or the line limit. The three flags last across lines: pen up and pen down may
// come from different lines, and a format statement turns a later Gerber block into extended
// Gerber.
int PlotContentPass(int tapeCode) {
    bool formatStatement = false, penUp = false, penDown = false;
    int skippedComments = 0;
    int linesRead = 0;
    std::string line;
    if (!ReadClassifiedLine(tapeCode, line)) return -1;
    ++linesRead;
    for (bool first = true;; first = false) {
        line = platform::UpperCase(line);
        if (first && BeginsWith(line, "IN;")) return kKindHpgl;
        // HpglCommandAt accepts a command only at the line's start or after a ';', so PU behind PA
        // or PR needs tests of its own.
        if (HpglCommandAt(line, "PU") || HpglCommandAt(line, "PAPU") || HpglCommandAt(line, "PRPU"))
            penUp = true;
        if (HpglCommandAt(line, "PD") || HpglCommandAt(line, "PAPD") || HpglCommandAt(line, "PRPD"))
            penDown = true;
        if ((penUp && penDown) || HpglEdgeWedge(line) || HpglLabelDirection(line) ||
            HpglCommandAt(line, "PA"))
            return kKindHpgl;
        const std::size_t percent = line.find('%');
        const int gerberKind = formatStatement ? kKindExtendedGerber : kKindGerber;
        if (percent != std::string::npos) {
            bool done = false;
            if (BeginsWith(line, "G04%")) {
                if (line.find('*', percent) != std::string::npos) return kKindMda;
            } else {
                const std::string rest = line.substr(percent);
                if (rest.size() > 2 && BeginsWith(rest, "%FS") &&
                    rest.find("*%", 2) != std::string::npos) {
                    formatStatement = true;
                    done = true;
                } else if (BeginsWith(rest, "%AM") && rest.find('*', 2) != std::string::npos) {
                    return kKindExtendedGerber;
                }
            }
            if (!done) {
                // A '%' line can carry a tool and a hole together: %T01X100Y200 is taken for
                // Excellon. The X and Y must follow the T.
                for (std::size_t t = line.find('T'); t != std::string::npos;
                     t = line.find('T', t + 1)) {
                    if (t + 1 < line.size() && platform::IsDigit(line[t + 1]) && HasXYPair(line, t))
                        return kKindExcellon;
                }
            }
        } else if (line[0] == 'T' && line.size() > 1 && platform::IsDigit(line[1])) {
            // A tool line: the next line (on punched tape the second) shows a hole.
            if (!ReadClassifiedLine(tapeCode, line)) return -1;
            ++linesRead;
            if (tapeCode == 2) {
                if (!ReadClassifiedLine(tapeCode, line)) return -1;
                ++linesRead;
            }
            // This line is judged only for a hole. If it has none, the loop goes on with the line
            // after it and does not try the other kinds on this one.
            line = platform::UpperCase(line);
            if (HasXYPair(line, 0)) return kKindExcellon;
        } else {
            double holeX = 0.0, holeY = 0.0;
            int tool = 0;
            if (ScanText(line, "X%lfY%lfT%d", {&holeX, &holeY, &tool}) == 3) return kKindSiebMeyer;
            const std::size_t x = line.find('X');
            const std::size_t y = x == std::string::npos ? x : line.find('Y', x);
            if (y != std::string::npos && line.find('*', y) != std::string::npos) {
                if (IsGerberBlock(line)) return gerberKind;
            } else if (BeginsWith(line, "G4") && line.size() >= 2 &&
                       line[line.size() - (line.back() == '\n' ? 2 : 1)] == '*') {
                // Lines that begin with G4 and end in '*' do not count towards the limit, so a
                // long block of comments at the top cannot use it up before the first coordinates.
                ++skippedComments;
            } else if (IsWesselLine(line)) {
                return kKindWessel;
            }
        }
        if (!ReadClassifiedLine(tapeCode, line)) return -1;
        ++linesRead;
        if (linesRead - skippedComments >= kPlotLineLimit) return -1;
    }
}

bool KindByPlotContent(const std::string& path, CFileInfo& info) {
    for (int tapeCode = 0; tapeCode <= 2; ++tapeCode) {
        // Each pass leaves the file part read, so the second and third start by rewinding; the
        // caller has seen to the first. The tape code that worked goes to AddFile, so that the
        // analyser reads the file the same way.
        if (tapeCode > 0) RewindClassifiedFile();
        const int kind = PlotContentPass(tapeCode);
        if (kind >= 0) {
            info.AddFile(kind, path, tapeCode);
            return true;
        }
    }
    return false;
}

// Checks only the first character of each line, letting empty lines pass. The file is taken when
// the reading got to the line limit or the end of the file and at least one line began with '3'.
bool KindByNetlistContent(const std::string& path, CFileInfo& info) {
    bool testRecord = false;
    int count = 0;
    std::string line;
    bool stoppedAtLimit = false;
    for (;;) {
        if (count == kNetlistLineLimit) {
            stoppedAtLimit = true;
            break;
        }
        if (!ReadClassifiedLine(0, line)) break;
        ++count;
        const char c = line.empty() ? '\n' : line[0];
        if (c != '\n' && c != '0' && c != '3' && c != '9' && c != 'C' && c != 'P') break;
        if (c == '3') testRecord = true;
    }
    if ((stoppedAtLimit || ClassifiedFileAtEnd()) && testRecord) {
        info.AddFile(kKindIpc, path, 0);
        return true;
    }
    return false;
}

// The result is true only for an aperture list. Other kinds also return false, and the caller
// finds them in info, as it does by a missing record when nothing was recognised. type and
// templateName matter only after true.
bool DetectFileKind(const std::string& path, int& type, bool& fromTemplate,
                    std::string& templateName, CFileInfo& info) {
    bool result = false;
    gInputPath = path;
    if (KindByName(path, info)) return false;
    if (!OpenClassifiedFile(path)) return false;
    bool decided = KindByHeader(path, info);
    if (!decided) {
        RewindClassifiedFile();
        decided = KindByPlotContent(path, info);
    }
    if (!decided) {
        RewindClassifiedFile();
        decided = KindByNetlistContent(path, info);
    }
    CloseClassifiedFile();
    if (!decided && DetectApertureListHook(path, type, fromTemplate, templateName)) {
        info.AddFile(kKindAperture, path, 0);
        result = true;
    }
    // The hook may have opened the file again, so it is closed once more before returning.
    CloseClassifiedFile();
    return result;
}

// Templates are tried before the built-in types. When one fits, fromTemplate is set and type keeps
// its old value, so callers must look at fromTemplate first.
bool DetectApertureList(const std::string& path, int& type, bool& fromTemplate,
                        std::string& templateName) {
    fromTemplate = false;
    if (GuessTypeByTemplatesHook(templateName, path)) {
        fromTemplate = true;
        CloseClassifiedFile();
        return true;
    }
    gInputPath = path;
    if (!OpenClassifiedFile(path)) return false;
    const bool result = TestApertureListContent(type);
    CloseClassifiedFile();
    gLineNumber = 0;
    return result;
}

// Works on gInputFile, which must be open. The guessed type reaches the caller only when accepted;
// otherwise type is unchanged.
bool TestApertureListContent(int& type) {
    return GuardedDryTest([&type] {
        gLineNumber = 0;
        const int guessed = GuessApertureListType(gInputFile);
        if (guessed == kTypeNotRecognized) return false;
        // These types are found only by their parsers' recognising enough.
        static const int kFoundByTheirParsers[] = {32, 94, 96, 98, 99, 100, 76, 67, 56};
        bool accepted = false;
        for (const int each : kFoundByTheirParsers) accepted = accepted || guessed == each;
        if (!accepted && DryConvertAs(guessed)) {
            // Three recognised entries are enough, whatever else the file holds. One or two pass
            // only with nothing unrecognised and a file under 500 bytes: two in 480 bytes are
            // accepted, two in 500 are not.
            if (gRecognizedCount > 2) {
                accepted = true;
            } else if (gRecognizedCount >= 1 && gUnrecognizedCount == 0) {
                std::fseek(gInputFile, 0, SEEK_END);
                accepted = std::ftell(gInputFile) < kSmallListBytes;
            }
        }
        if (accepted) type = guessed;
        return accepted;
    });
}

bool IsApertureListFile(const std::string& path, int& type, bool& fromTemplate,
                        std::string& templateName) {
    // The record that detection makes is thrown away; only the answer and the type are wanted.
    CFileInfo scratch;
    return DetectFileKind(path, type, fromTemplate, templateName, scratch);
}

// Goes by plot content alone, skipping the name and header stages, so the extension has no say.
// Without a recognised kind the scratch records stay empty and the answer is false.
bool IsExtendedGerberFile(const std::string& path) {
    CFileInfo scratch;
    gInputPath = path;
    if (!OpenClassifiedFile(path)) return false;
    KindByPlotContent(path, scratch);
    CloseClassifiedFile();
    return !scratch.records.empty() && scratch.records.front().kind == kKindExtendedGerber;
}

}  // namespace convert
