/*
 * Moves the aperture lists of a report into the Gerber files it names, in two passes over the
 * report. The header pass stores a file name, number format and scale for each section title; the
 * main pass counts the titles again and builds one string of RS-274X definitions per stored
 * section. Strings and sections are matched by index, so both passes must meet the titles in the
 * same order. In a dry run the section list stays empty and the definitions are only counted.
 * Otherwise the files are located, the user is asked, and each file is rewritten behind its new
 * header.
 */
#include "convert/parsers/ap_source_13_parser.h"

#include <dirent.h>

#include <memory>
#include <optional>

#include "convert/conversion_run.h"
#include "convert/gerber_rewrite.h"
#include "convert/header_rule_tests.h"
#include "convert/library_messages.h"
#include "convert/parser_errors.h"
#include "convert/parser_machinery.h"
#include "convert/report_header.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "convert/units_keywords.h"
#include "platform/core/paths.h"
#include "platform/core/text_scanner.h"

namespace convert {

std::vector<GerberFileSection> gGerberFileSections;

namespace {

constexpr std::string_view kSectionTitle =
    "  PRINTING OF PARAMETERS AND APERTURES FOR GERBER FILE:";
// Output in centimetres becomes millimetres for a %MOMM file.
constexpr double kMillimetresPerCentimetre = 10.0;

bool NextLine() { return ReadLine(gInputFile, gInputPath, TapeCode::Ascii) == 0; }

std::string Trimmed(std::string_view text) {
    std::size_t first = 0, last = text.size();
    while (first < last && platform::IsBlank(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && platform::IsBlank(static_cast<unsigned char>(text[last - 1]))) --last;
    return std::string(text.substr(first, last - first));
}

// After a section title, the second line below it names the Gerber file
// after its last ':'. A name that does not scan as a file name and an
// extension is kept as the text stands, so that it is refused by name later
// rather than its apertures going to another file.
std::string ReadSectionFileName() {
    // The line right below the title is skipped. If the report ends here the name is empty, which
    // ResolveGerberFileName later refuses.
    if (!NextLine() || !NextLine()) return std::string();
    const std::size_t colon = gLineBuffer.rfind(':');
    if (colon == std::string::npos) return Trimmed(gLineBuffer);
    const std::string_view text = std::string_view(gLineBuffer).substr(colon);
    std::string base, extension;
    const int fields = ScanText(text, ":%252[^.].%3[^.]", {&base, &extension});
    std::string name = fields >= 1 ? Trimmed(base) : std::string();
    if (fields == 2) name += '.' + Trimmed(extension);
    return name.empty() || fields < 1 ? Trimmed(text.substr(1)) : name;
}

// The settings are copied when the section ends, because its format lines follow its title.
// Nothing here resets gCurrentSettings between sections, so a setting that a section does not
// state carries over from the one before.
void CloseSection(GerberFileSection& section) {
    section.settings = gCurrentSettings;
    if (!section.scaleGiven) section.unitsScale = gUnitsScale;
}

// ---- The report's apertures ----------------------------------------------------------------

// Lines of the report read ahead of the one being looked at.
class ReportReader {
  public:
    // The next line into gLineBuffer: one kept back, else one read.
    bool Next() {
        if (kept_) {
            gLineBuffer = *kept_;
            kept_.reset();
            return true;
        }
        return NextLine();
    }
    void KeepBack() { kept_ = gLineBuffer; }

  private:
    std::optional<std::string> kept_;
};

// One primitive of a complex aperture: a circle or a line.
struct Primitive {
    bool exposed = true;
    bool line = false;
    double size = 0.0, x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

// "+C,0.05,X0.1,Y0" scans four fields as an exposed circle; a line needs six. Returning false
// means the text is no primitive, which ends the list, while a false knownType means a primitive
// was read whose type or field count cannot be written. The caller's primitive changes only on
// success.
bool ReadPrimitive(Primitive& primitive, bool& knownType) {
    std::string type;
    Primitive p;
    const int fields = ScanText(gLineBuffer, " %80[^,],%lf,X%lf,Y%lf,X%lf,Y%lf",
                                {&type, &p.size, &p.x1, &p.y1, &p.x2, &p.y2});
    if (fields < 4 || type.size() < 2) return false;
    p.exposed = type[0] == '+';
    p.line = type[1] == 'L';
    knownType = (type[1] == 'C') || (type[1] == 'L' && fields == 6);
    primitive = p;
    return true;
}

// A macro name as a Gerber file can carry it.
bool IsMacroName(const std::string& name) {
    // The name is copied as it stands into the %AM and %ADD commands, where a '*' or '%' would end
    // the command early.
    if (name.empty() || platform::IsDigit(static_cast<unsigned char>(name[0]))) return false;
    for (const char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (!platform::IsLetterOrDigit(u) && c != '_' && c != '.' && c != '$') return false;
    }
    return true;
}

class ApertureText {
  public:
    explicit ApertureText(double scale) : scale_(scale) {}
    std::string Size(double value) const { return FormatG(value * scale_); }

  private:
    double scale_;
};

void SyntaxError() {
    ++gUnrecognizedCount;
    ReportParserError(kErrorSyntax, {gLineNumber, gLineBuffer, gInputPath});
}

// The definition of the aperture on the current line (and the lines that
// describe it), for a file whose sizes are multiplied by scale; none when
// the shape is unknown (error 5) or the code is refused.
std::optional<std::string> ReadAperture(ReportReader& reader, double scale) {
    std::string codeText, shape;
    double size = 0.0;
    const int fields = ScanText(std::string_view(gLineBuffer).substr(1), "D%9s - %80s %lf",
                                {&codeText, &shape, &size});
    std::uint32_t code = 0;
    // The code is scanned as text first, so that an aperture line whose code is no number is
    // reported here and not passed over.
    if (ScanText(codeText, "%u", {&code}) != 1) {
        SyntaxError();
        return std::nullopt;
    }
    gDCode = code;
    const ApertureText text(scale);
    const std::string add = "%ADD" + std::to_string(code);
    std::optional<std::string> definition;
    // A size on the same line means a simple shape, complete in itself: code 10, ROUND and 0.05 at
    // scale 1 give "%ADD10C,0.05*%". Without a size, the next line describes the aperture.
    if (fields == 3) {
        if (shape == "ROUND")
            definition = add + "C," + text.Size(size) + "*%\n";
        else if (shape == "SQUARE")
            definition = add + "R," + text.Size(size) + 'X' + text.Size(size) + "*%\n";
        else
            SyntaxError();
    } else if (!reader.Next()) {
        SyntaxError();
    } else {
        const std::string_view description = TextFromColumn(gLineBuffer, 9);
        std::string name;
        double edge = 0.0;
        if (ScanText(description, "IS COMPLEX APERTURE %80s", {&name}) == 1) {
            std::string macro = "%AM" + name + '*';
            bool known = IsMacroName(name);
            Primitive primitive;
            bool knownType = true;
            // Reading goes on even after a primitive has made the macro unusable, so that the rest
            // of its lines are consumed with it. The first line that is no primitive is kept back,
            // as it may start the next aperture or section.
            while (reader.Next()) {
                if (!ReadPrimitive(primitive, knownType)) {
                    reader.KeepBack();
                    break;
                }
                known = known && knownType;
                const std::string exposure = primitive.exposed ? "1" : "0";
                // In an RS-274X macro, primitive 20 is a line given by width and two end points,
                // and 1 a circle given by diameter and centre; exposure 0 clears instead of
                // drawing. Lengths and coordinates are scaled, the exposure is not.
                if (primitive.line)
                    macro += "20," + exposure + ',' + text.Size(primitive.size) + ',' +
                             text.Size(primitive.x1) + ',' + text.Size(primitive.y1) + ',' +
                             text.Size(primitive.x2) + ',' + text.Size(primitive.y2) + '*';
                else
                    macro += "1," + exposure + ',' + text.Size(primitive.size) + ',' +
                             text.Size(primitive.x1) + ',' + text.Size(primitive.y1) + '*';
            }
            if (known)
                definition = macro + "%\n" + add + name + "*%\n";
            else
                SyntaxError();
        } else if (ScanText(description, "OCTAGON SIDES %lf    RECTANLE EDGE %lf",
                            {&size, &edge}) == 2) {
            definition = add + "P," + text.Size(size) + "X8*%\n";
        } else {
            SyntaxError();
            reader.KeepBack();
        }
    }
    // The code is checked after the describing lines have been consumed, so that a refused code
    // does not leave them to be taken for something else.
    if (!definition || !CheckDCode(true)) return std::nullopt;
    ++gRecognizedCount;
    return definition;
}

// ---- The Gerber files ---------------------------------------------------------------------

std::string JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

double OutputScale(const GerberFileSection& section) {
    const bool metric = (section.settings.formatFlags & kMetricOutput) != 0;
    // A section scale of 0.1 becomes 1 when the format flags ask for metric output and stays 0.1
    // otherwise.
    return section.unitsScale * (metric ? kMillimetresPerCentimetre : 1.0);
}

// The apertures of each section, in report order; apertures before the
// first section title belong to the first.
std::vector<std::string> ReadSectionApertures() {
    std::vector<std::string> headers(gGerberFileSections.size());
    ReportReader reader;
    std::size_t section = 0;
    bool titleSeen = false;
    bool more = true;
    while (more) {
        if (HasPrefix(kSectionTitle, gLineBuffer)) {
            // Called only to step over the two lines below the title; the name is not needed here.
            // Reading past the ReportReader loses nothing, as a line it kept back has been handed
            // out by now.
            ReadSectionFileName();
            if (titleSeen) ++section;
            titleSeen = true;
        } else {
            std::string codeText, shape;
            const int fields = ScanText(std::string_view(gLineBuffer).substr(1), "D%9s - %80s",
                                        {&codeText, &shape});
            if (fields == 2) {
                // The list is empty in a dry run, and a report may have more sections than the
                // list holds. Such apertures are still read and counted, at gUnitsScale, but their
                // text is dropped.
                const double scale = section < headers.size()
                                         ? OutputScale(gGerberFileSections[section])
                                         : gUnitsScale;
                const std::optional<std::string> definition = ReadAperture(reader, scale);
                if (definition && section < headers.size()) headers[section] += *definition;
            }
        }
        more = reader.Next();
    }
    return headers;
}

}  // namespace

std::string ResolveGerberFileName(const std::string& folder, const std::string& name) {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\") != std::string::npos)
        return std::string();
    const std::string exact = platform::JoinPath(folder, name);
    // An exact match wins over one that differs in case. Among several of the latter, the first
    // usable entry that readdir returns is taken, in an order the system does not define.
    if (IsRewritableFile(exact)) return exact;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir) return std::string();
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!platform::EqualsNoCase(entry->d_name, name)) continue;
        const std::string path = platform::JoinPath(folder, entry->d_name);
        if (IsRewritableFile(path)) return path;
    }
    return std::string();
}

bool ApSource13HeaderRules(HeaderPass&) {
    gGerberFileSections.clear();
    std::string word;
    // A dry run only counts apertures, so just the units are read and the section list stays
    // empty.
    if (IsDryRun()) {
        while (NextHeaderLine()) {
            if (ScanWord("UNITS: %100s", word))
                UnitsWordToIndex(word);
            else if (ScanWord(" THE APERTURE DATA FOR THIS FILE - VALUES IN %100s", word))
                UnitsWordToScale(word);
        }
        return true;
    }
    while (NextHeaderLine() && gGerberFileSections.size() < kMostGerberFileSections) {
        if (LineBegins(kSectionTitle)) {
            // The section before is closed first, while gCurrentSettings still holds its values
            // and not those of the new one.
            if (!gGerberFileSections.empty()) CloseSection(gGerberFileSections.back());
            GerberFileSection section;
            section.fileName = ReadSectionFileName();
            gGerberFileSections.push_back(section);
        } else if (ScanWord(" MODE: %100s", word)) {
            CoordinateWord(word);
        } else if (ScanWord("UNITS: %100s", word)) {
            UnitsWordToIndex(word);
        } else if (ScanWord(" ZERO SUPPRESS: %100s", word)) {
            ZeroWord(word);
        } else if (ScanWord(" THE APERTURE DATA FOR THIS FILE - VALUES IN %100s", word)) {
            if (gGerberFileSections.empty())
                ReportParserError(kErrorSyntaxFatal, {gLineNumber, gLineBuffer, gInputPath});
            UnitsWordToScale(word);
            gGerberFileSections.back().unitsScale = gUnitsScale;
            // The mark keeps CloseSection from replacing this scale with a later value of
            // gUnitsScale.
            gGerberFileSections.back().scaleGiven = true;
        } else {
            ScanDigits(" FORMAT: %u.%u");
        }
    }
    if (!gGerberFileSections.empty()) CloseSection(gGerberFileSections.back());
    return true;
}

void ParseApSource13() {
    // The sections go with this call, however it ends.
    struct Release {
        ~Release() { gGerberFileSections.clear(); }
    } release;
    const std::vector<std::string> headers = ReadSectionApertures();
    if (IsDryRun()) return;

    // Every file is found before anything is asked or touched.
    std::vector<std::string> paths, names;
    // One path is added per section in list order, so the same index serves the path, the settings
    // and the definitions further down.
    for (const GerberFileSection& section : gGerberFileSections) {
        const std::string path = ResolveGerberFileName(gListFolder, section.fileName);
        if (path.empty()) {
            ReportParserError(kErrorOpeningFile, {section.fileName});
            AbortConversion();
        }
        paths.push_back(path);
        names.push_back(section.fileName);
    }
    if (paths.empty()) return;
    ModifyingWindow window;
    if (!AskYesNo("In order to import this aperture information Kestrelite will add extended "
                  "Gerber information to " +
                  JoinNames(names) + ".  Continue?"))
        return;
    const int step = ProgressStepOf(paths);
    int counter = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // A cancel is noticed between files; those already replaced keep their new header.
        if (IsCancelRequested()) AbortConversion();
        GerberRewrite file(paths[i], step, counter);
        window.ShowReading(paths[i]);
        // The format header goes in before the definitions, since their sizes are read in the
        // units it sets. The old content follows, and Replace comes last, once the new text is
        // complete.
        file.Write(GerberFormatHeader(gGerberFileSections[i].settings));
        file.Write(headers[i]);
        file.CopyRest();
        file.Replace();
    }
    ShowLibraryMessage(MessageStyle::Information,
                       "Extended Gerber information has been added to " + JoinNames(names) + ".");
}

}  // namespace convert
