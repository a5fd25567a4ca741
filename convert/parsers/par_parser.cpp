/*
 * Turns a report of photoplotter wheels into aperture definitions and writes them into the Gerber
 * files the user picks. ParsePar drives it: a dry run counts station lines and stops, otherwise it
 * asks first, has ParReader collect the wheels line by line, and then copies each file character
 * by character, putting a wheel's definitions where its mount command stood. The report is read
 * through the shared gLineBuffer, starting with the line already there, and must be read to its
 * end before it is closed. The wheel list has to be complete before the first file is rewritten.
 */
#include "convert/parsers/par_parser.h"

#include <algorithm>
#include <array>
#include <optional>

#include "convert/conversion_hooks.h"
#include "convert/conversion_run.h"
#include "convert/conversion_state.h"
#include "convert/gerber_rewrite.h"
#include "convert/library_messages.h"
#include "convert/parser_machinery.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "convert/units_keywords.h"
#include "platform/core/text_scanner.h"

namespace convert {

namespace {

constexpr std::size_t kMostGerberFiles = 25;
// The leading M is absent because RewriteGerberFile has already taken it when AfterM starts to
// match.
constexpr std::string_view kMountCommand = "OUNT APERTURE WHEEL ";
// Bounds the characters taken as the wheel number, so a command without its closing "*" cannot
// swallow the rest of the file.
constexpr int kMountNumberLimit = 15;
// The D-codes of one wheel run from 10 to 73; used_ has a flag for each, 73 - 10 + 1 = 64.
constexpr std::uint32_t kFirstWheelCode = 10;
constexpr std::uint32_t kLastWheelCode = 73;
// A donut's hole is this part of its size.
constexpr double kDonutHole = 0.6;

bool NextReportLine() { return ReadLine(gInputFile, gInputPath, TapeCode::Ascii) == 0; }

// The result points into the caller's text and lives no longer than it. A position past the end
// throws, so callers rule out a failed search first.
std::string_view From(std::string_view line, std::size_t at) { return line.substr(at); }

// The state of the report as its lines are read.
class ParReader {
  public:
    void Line();
    // Moves the list out, so it is for use once, after the last line.
    std::vector<ParWheel> TakeWheels() { return std::move(wheels_); }

  private:
    void StartWheel(bool reset, int number);
    void Station(std::uint32_t station);
    std::optional<double> ReadSize(bool& scaleSize) const;

    std::vector<ParWheel> wheels_;
    int wheelNumber_ = 0;
    char letter_ = 'C';
    double size_ = 0.0;
    // The hole of a donut; one the report gives is in report units until a
    // station line scales it.
    double inner_ = 0.0;
    bool innerInReportUnits_ = false;
    // Set by the station with code 73, so that the next station opens a new wheel.
    bool lastPosition_ = false;
    std::array<bool, kLastWheelCode - kFirstWheelCode + 1> used_{};
    bool scaleInner_ = false;
};

// A wheel heading passes reset as true and forgets the shape and hole. Station passes false,
// because the line it is working on may just have set them and they must survive the change of
// wheel.
void ParReader::StartWheel(bool reset, int number) {
    if (reset) {
        inner_ = 0.0;
        letter_ = 'C';
    }
    lastPosition_ = false;
    used_.fill(false);
    wheels_.push_back(ParWheel{number, {}});
}

// The size the line gives, in report units; none when it gives none.
// scaleSize is cleared for a metric size in parentheses, which is taken as
// it stands.
std::optional<double> ParReader::ReadSize(bool& scaleSize) const {
    double size = 0.0;
    const std::string_view line = gLineBuffer;
    const std::size_t width = line.find("LINEWIDTH");
    // LINEWIDTH takes precedence: when no number follows it, the line counts as having no size,
    // even if it has parentheses.
    if (width != std::string_view::npos) {
        if (ScanText(From(line, width), "LINEWIDTH %lf", {&size}) == 1) return size;
        return std::nullopt;
    }
    const std::size_t open = line.find('(');
    if (open == std::string_view::npos) return std::nullopt;
    // From "(1.27 MM = 0.05 INCH)" metric output takes 1.27 unscaled, and inch output takes the
    // 0.05 after the equals sign, which the caller still scales.
    if ((gCurrentSettings.formatFlags & kMetricOutput) != 0) {
        if (ScanText(From(line, open), "( %lf", {&size}) != 1) return std::nullopt;
        scaleSize = false;
        return size;
    }
    if (ScanText(From(line, open), "( %*lf %*s = %lf", {&size}) != 1) return std::nullopt;
    return size;
}

void ParReader::Station(std::uint32_t station) {
    bool scaleSize = true;
    const std::optional<double> read = ReadSize(scaleSize);

    // The code the line ends in (D and two digits), else that of the wheel position.
    std::uint32_t code = WheelPositionToDCode(station);
    // The last D on the line is tried, and two digits must follow it. The D that ends a word such
    // as ROUND fails this, and the code of the wheel position stands.
    const std::size_t d = gLineBuffer.rfind('D');
    if (d != std::string::npos && d + 2 < gLineBuffer.size() &&
        platform::IsDigit(gLineBuffer[d + 1]) && platform::IsDigit(gLineBuffer[d + 2]))
        ScanText(From(gLineBuffer, d + 1), "%u", {&code});

    bool donut = false;
    // Without one of these words the station keeps the letter and hole that earlier lines set.
    const std::size_t semicolon = gLineBuffer.find(';');
    if (semicolon != std::string::npos) {
        const std::string_view shape = From(gLineBuffer, semicolon);
        if (HasPrefix(";ROUND", shape) || HasPrefix(";SQUARE", shape)) {
            // The character after the semicolon tells the two words apart: ROUND becomes C, SQUARE
            // becomes R. Both are solid, so the hole goes.
            letter_ = shape[1] == 'R' ? 'C' : 'R';
            inner_ = 0.0;
            innerInReportUnits_ = false;
        } else if (HasPrefix(";DONUT", shape)) {
            letter_ = 'C';
            donut = true;
        }
    }

    // Each size is scaled once, when it is taken; a kept size already was.
    if (read) size_ = scaleSize ? *read * gUnitsScale : *read;
    // A donut's hole goes with its size, in the same units.
    if (donut) {
        // size_ is already scaled here, so the hole must not be scaled again: a size of 0.1 gives
        // a hole of 0.06.
        inner_ = size_ * kDonutHole;
        innerInReportUnits_ = false;
    }
    if (scaleSize && scaleInner_ && innerInReportUnits_) {
        inner_ *= gUnitsScale;
        innerInReportUnits_ = false;
    }

    // Guards the index into used_; a code outside 10 to 73 is still written to the wheel but not
    // tracked.
    const bool inWheel = code >= kFirstWheelCode && code <= kLastWheelCode;
    // A report may run from wheel to wheel without a heading. Codes 10, 11, 12, 10 make two
    // wheels, as the second 10 finds apertures already there; a repeated code or any station after
    // 73 does the same.
    if (wheels_.empty() || (!wheels_.back().apertures.empty() && code == kFirstWheelCode) ||
        lastPosition_ || (inWheel && used_[code - kFirstWheelCode])) {
        // Counts on from the last heading, so an unannounced wheel after "APERTUREWHEEL 3" is
        // number 4.
        ++wheelNumber_;
        StartWheel(false, wheelNumber_);
        scaleInner_ = true;
    }
    // These marks must follow StartWheel, which clears them; set earlier, they would be lost for
    // the first station of a new wheel.
    if (code == kLastWheelCode) lastPosition_ = true;
    if (inWheel) used_[code - kFirstWheelCode] = true;

    // Code 12 at size 0.05 gives "12C,0.05" when round and "12R,0.05X0.05" when square; a donut of
    // 0.1 gives "12C,0.1X0.06".
    std::string text = std::to_string(code) + letter_ + ',' + FormatG(size_);
    if (letter_ == 'R')
        text += 'X' + FormatG(size_);
    else if (inner_ != 0.0)
        text += 'X' + FormatG(inner_);
    wheels_.back().apertures.push_back(std::move(text));
}

void ParReader::Line() {
    int number = 0;
    std::uint32_t station = 0;
    if (ScanText(gLineBuffer, ";APERTUREWHEEL %d", {&number}) == 1 ||
        ScanText(gLineBuffer, "APERTUREWHEEL %d", {&number}) == 1) {
        wheelNumber_ = number;
        StartWheel(true, number);
    } else if (ScanText(gLineBuffer, "STATIONNUMBER %u", {&station}) == 1) {
        Station(station);
    } else if (HasPrefix(";    SQUARE PADS", gLineBuffer)) {
        letter_ = 'R';
    } else {
        double inner = 0.0;
        // The doubled P is part of the text matched and has to stay.
        if (ScanText(gLineBuffer, "; ROUND APPERTURES WITH %lf", {&inner}) == 1) {
            inner_ = inner;
            innerInReportUnits_ = true;
        }
        scaleInner_ = false;
    }
}

// The definitions of a wheel where its mount command stood.
void WriteWheel(GerberRewrite& file, const ParWheel* wheel) {
    // With no wheel of that number nothing is written, so the mount command simply disappears from
    // the file.
    if (wheel == nullptr) return;
    for (const std::string& aperture : wheel->apertures) file.Write("\n%ADD" + aperture + "*%");
    file.Write('\n');
}

// After an 'M': a whole mount command is replaced by its wheel; anything
// else is given back to be copied (and looked at again) as it was.
void AfterM(GerberRewrite& file, const std::vector<ParWheel>& wheels) {
    std::string read;
    std::size_t matched = 0;
    while (matched < kMountCommand.size()) {
        const int c = file.Next();
        if (c < 0) break;
        read += static_cast<char>(c);
        // Line breaks inside the command are allowed: they are kept in read for giving back but do
        // not count as matched.
        if (c == '\n') continue;
        if (c != kMountCommand[matched]) break;
        ++matched;
    }
    if (matched < kMountCommand.size()) {
        file.Write('M');
        // Characters go back last one first, so they come out again in their old order. The M is
        // written rather than given back, or the main loop would meet it again without end.
        for (auto it = read.rbegin(); it != read.rend(); ++it)
            file.GiveBack(static_cast<unsigned char>(*it));
        return;
    }
    std::string number;
    for (int count = 0; count < kMountNumberLimit;) {
        const int c = file.Next();
        if (c < 0 || c == '*') break;
        // Line breaks are neither kept nor counted towards the limit.
        if (c == '\n') continue;
        number += static_cast<char>(c);
        ++count;
    }
    const std::size_t at = SkipToNumber(number);
    int wheel = 0;
    // A command without digits leaves the number at 0, which is then looked up like any other.
    if (at < number.size()) ScanText(From(number, at), "%d", {&wheel});
    WriteWheel(file, FindParWheel(wheels, wheel));
}

// G57 is dropped; any other code after G is copied.
void AfterG(GerberRewrite& file) {
    const int first = file.Next();
    if (first != '5') {
        file.Write('G');
        file.GiveBack(first);
        return;
    }
    const int second = file.Next();
    if (second == '7') return;
    // The 5 has already been taken, so it is written along with the G; for "G54" the 4 is given
    // back and copied by the main loop.
    file.Write("G5");
    file.GiveBack(second);
}

void RewriteGerberFile(GerberRewrite& file, const std::vector<ParWheel>& wheels) {
    // The format statement must come before the definitions and coordinates that depend on it.
    file.Write(GerberFormatHeader(gCurrentSettings));
    for (int c = file.Next(); c >= 0; c = file.Next()) {
        if (c == 'M') {
            AfterM(file, wheels);
        } else if (c == 'G') {
            AfterG(file);
        } else {
            file.Write(static_cast<char>(c));
        }
    }
}

void CountStationLines() {
    do {
        std::uint32_t station = 0;
        if (ScanText(gLineBuffer, "STATIONNUMBER %u", {&station}) == 1) ++gRecognizedCount;
    } while (NextReportLine());
}

}  // namespace

std::vector<ParWheel> ReadParWheels() {
    ParReader reader;
    do {
        reader.Line();
    } while (NextReportLine());
    return reader.TakeWheels();
}

const ParWheel* FindParWheel(const std::vector<ParWheel>& wheels, int number) {
    // Searching from the back finds the latest of several wheels with one number. The pointer
    // leads into the caller's vector and is good while that stays unchanged.
    for (auto it = wheels.rbegin(); it != wheels.rend(); ++it)
        if (it->number == number) return &*it;
    return nullptr;
}

void ParsePar() {
    // Comes before the questions, so a dry run neither asks anything nor touches a Gerber file.
    if (IsDryRun()) {
        CountStationLines();
        return;
    }
    gModifyingWindowOpen = false;
    if (!AskYesNo("In order to import this aperture information Kestrelite will add extended "
                  "Gerber information to your Gerber files. Continue?"))
        AbortConversion();
    std::vector<std::string> paths;
    if (!GerberFilesDialogHook("Gerber Files", paths)) AbortConversion();
    // Files chosen beyond the twenty-fifth are left out of the list and not rewritten.
    if (paths.size() > kMostGerberFiles) paths.resize(kMostGerberFiles);

    const std::vector<ParWheel> wheels = ReadParWheels();
    CloseFile(gInputFile);

    ModifyingWindow window;
    const int step = ProgressStepOf(paths);
    int counter = 0;
    for (const std::string& path : paths) {
        if (IsCancelRequested()) AbortConversion();
        GerberRewrite file(path, step, counter);
        window.ShowReading(path);
        RewriteGerberFile(file, wheels);
        // Called after the whole file has been copied, so the rewritten text is complete by then.
        file.Replace();
    }
    MessageBoxF("%s",
                "Aperture information has been added to selected Gerber files.  Please import "
                "these gerber files in order to load apertures.");
}

}  // namespace convert
