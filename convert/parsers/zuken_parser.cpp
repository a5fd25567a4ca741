// Zuken reports: several table layouts, each announced by its heading; the
// rows after a heading are read in its layout.
#include <string>

#include "convert/parser_machinery.h"
#include "convert/parsers/report_lines.h"
#include "convert/parsers/self_reading_parsers.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"

namespace convert {

namespace {

const char* const kZukenShapes[] = {"ci", "sq", "th", "do", "ro", nullptr};
// The values are rows of kZukenShapes, which is looked up by two letters, so both lists have to
// keep the same order.
enum ZukenShape { kCircle, kSquare, kThermal, kDonut, kRound };

// None stands for a line that is no heading, and as a layout it converts nothing.
enum class Layout { None, Photo, Drill, Comma, DCodeMode, Aperture, Symbol };

// Tells from the current line which layout the rows after it have. The tests run in order and the
// first match wins. A line holding "UNIT = " also selects Comma, whatever layout was in force
// before.
Layout HeadingLayout() {
    if (LineHolds("photo data table")) return Layout::Photo;
    if (LineHolds("drill data table")) return Layout::Drill;
    if (LineHolds("D-Code,Type,Size,Inner size") || LineHolds("UNIT = ")) return Layout::Comma;
    if (LineHolds("D-CODE,MODE,SHAPE,X,CUT OUT")) return Layout::DCodeMode;
    if (LineHolds("Dcode   Aperture        Aperture        Use")) return Layout::Aperture;
    if (LineHolds("Symbol  Size  Aux   Shape          Start  Angle  Mirror Usage      Count"))
        return Layout::Symbol;
    return Layout::None;
}

// Writes the aperture from the shape word, the sizes and the D-code that ConvertRow has scanned.
// Circles and squares drop a Y that repeats X; "do" and "ro" pass both sizes on unchanged.
void WriteZukenShape() {
    switch (LookUpShapeWord(kZukenShapes, 2)) {
        case kThermal:
            WriteThermal45();
            break;
        case kCircle:
            ClearSizeYWhenEqual();
            WriteStandardApertureWithY(kShapeRound);
            break;
        case kDonut:
        case kRound:
            WriteStandardApertureWithY(kShapeRound);
            break;
        case kSquare:
            // The second column repeats the size of a plain round or square.
            ClearSizeYWhenEqual();
            WriteStandardApertureWithY(kShapeSquare);
            break;
        default:
            WriteSizeCustom();
            break;
    }
}

// A photo table row with the bytes past 'z' (frame characters) as blanks.
bool ScanPhotoRow() {
    // The blanks go into a copy, so gLineBuffer keeps the line as it was read.
    std::string row = gLineBuffer;
    // Where char is signed, bytes above 127 are negative and would not compare greater than 'z';
    // the cast makes them count as 128 to 255. The characters '{', '|', '}' and '~' become blanks
    // too.
    for (char& c : row)
        if (static_cast<unsigned char>(c) > 'z') c = ' ';
    int number = 0;
    // Both forms need all five fields. "3 G54D12 ci 50 50" stops the first scan after the row
    // number, and the second reads the line again from its start. The row number is read just to
    // get past it.
    return ScanText(row, "%d D%u %40s %lf %lf",
                    {&number, &gDCode, &gShapeWord, &gSizeX, &gSizeY}) == 5 ||
           ScanText(row, "%d G54D%u %40s %lf %lf",
                    {&number, &gDCode, &gShapeWord, &gSizeX, &gSizeY}) == 5;
}

// Converts one row by the layout in force. A row that does not fit, such as a ruled line or a
// title, is skipped without a report.
void ConvertRow(Layout layout) {
    // The layouts with an optional second size rely on this: a row without one leaves Y at 0 and
    // not at the value of the row before.
    gSizeX = gSizeY = 0.0;
    switch (layout) {
        case Layout::Photo:
            if (ScanPhotoRow()) WriteZukenShape();
            break;
        case Layout::Drill: {
            std::uint32_t tool = 0;
            if (ScanText(gLineBuffer, "T%u %lf", {&tool, &gSizeX}) != 2) break;
            // Tools do not pass through the shape lookup, so they are counted here.
            ++gRecognizedCount;
            WriteNcTool(tool, '0');
            break;
        }
        case Layout::Comma:
            // Three fields are enough: "12,ci,50" gives an X of 50 and a Y of 0, and a fourth
            // field fills Y.
            if (ScanText(gLineBuffer, "%u,%80[^,],%lf,%lf",
                         {&gDCode, &gShapeWord, &gSizeX, &gSizeY}) >= 3)
                WriteZukenShape();
            break;
        case Layout::DCodeMode:
            // The second column is skipped by "%*" and does not count, so 3 still means code,
            // shape and X.
            if (ScanText(gLineBuffer, "D%u,%*[^,],%80[^,],%lf,%lf",
                         {&gDCode, &gShapeWord, &gSizeX, &gSizeY}) >= 3)
                WriteZukenShape();
            break;
        case Layout::Aperture:
            if (ScanText(gLineBuffer, "D%u %80s %lf %lf",
                         {&gDCode, &gShapeWord, &gSizeX, &gSizeY}) >= 3)
                WriteZukenShape();
            break;
        case Layout::Symbol:
            // The shape word comes after both sizes in this layout, so all four fields are
            // required.
            if (ScanText(gLineBuffer, "%u %lf %lf %80s",
                         {&gDCode, &gSizeX, &gSizeY, &gShapeWord}) == 4)
                WriteZukenShape();
            break;
        case Layout::None:
            break;
    }
}

}  // namespace

// Does nothing unless the current line is a heading; from a heading on it reads the input to its
// end. A later heading changes the layout for the rows below it and is not itself converted as a
// row.
void ParseZuken() {
    Layout layout = HeadingLayout();
    if (layout == Layout::None) return;
    while (NextReportLine()) {
        const Layout heading = HeadingLayout();
        if (heading != Layout::None)
            layout = heading;
        else
            ConvertRow(layout);
    }
}

}  // namespace convert
