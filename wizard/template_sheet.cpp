/*
 * Runs the wizard as one sheet and carries settings between a stored template and the pages, in
 * both directions. The sheet owns what the steps share: the sample's lines, the start line and the
 * split field grid. When it is shown, OnInitSheet loads the template, if one was asked for, and
 * activates pages in step order. In a dry run RunWizardSheet calls LoadTemplate itself, which then
 * ends in RunHeadless and does the steps on members alone. The units index is global state of the
 * convert code, so it is set before rows are built.
 */
#include "wizard/template_sheet.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "convert/conversion_request.h"
#include "convert/conversion_state.h"
#include "convert/library_messages.h"
#include "convert/parser_machinery.h"
#include "convert/text_input.h"
#include "convert/units_keywords.h"
#include "platform/core/paths.h"
#include "platform/core/text_file.h"
#include "platform/ui/backend.h"
#include "wizard/library_dialog_helpers.h"

namespace wizard {

// A tab keeps its own character in the width on top of the columns it fills: "a\tb" gives 3 + 7 =
// 10, while column ends at 9.
int SampleLineWidth(const std::string& line) {
    long long width = static_cast<long long>(line.size());
    long long column = 0;
    for (const char c : line) {
        if (c == '\t') {
            const long long stop = 8 - column % 8;
            width += stop;
            column += stop;
        } else {
            ++column;
        }
    }
    // The sum is kept in long long, so a line with very many tabs is capped here instead of
    // overflowing int.
    return width > INT32_MAX ? INT32_MAX : static_cast<int>(width);
}

CTmplSheet::CTmplSheet(std::string caption, ui::Window* parent, int selectPage)
    : ui::PropertySheet(std::move(caption), parent),
      page2(*this),
      page3(*this),
      page3b(*this),
      page4(*this),
      page5(*this),
      page6(*this) {
    // This order fixes the indexes that LoadTemplate passes to SetActivePage: 0 is page2, 1 page3,
    // 2 page3b, 3 page4, 4 page5 and 5 page6.
    for (ui::Dialog* page :
         std::initializer_list<ui::Dialog*>{&page2, &page3, &page3b, &page4, &page5, &page6})
        AddPage(*page);
    SetActivePage(selectPage);
    SetWizardMode(true);
    // The index is global, so units left by an earlier run would otherwise carry over into this
    // one.
    convert::gUnitsIndex = 0;
}

// Lines are appended, so a caller that wants a fresh load clears them first, as RunHeadless does.
// When the file does not open, *countOut is left as it was.
bool CTmplSheet::LoadSourceLines(int* countOut) {
    platform::TextFile file;
    if (!file.Open(sourcePath, "r")) {
        convert::MessageBoxF("Could not open %s.", sourcePath.c_str());
        return false;
    }
    *countOut = 0;
    std::string line;
    while (file.ReadLine(line)) {
        for (std::string& piece : LinePieces(line)) {
            maxLineWidth = std::max(maxLineWidth, SampleLineWidth(piece));
            lines.push_back(std::move(piece));
            ++*countOut;
        }
    }
    return true;
}

std::string CTmplSheet::SourceFolder() const {
    return platform::FolderOf(platform::AbsolutePath(sourcePath));
}

void CTmplSheet::OnInitSheet() {
    ui::GetBackend().SetWaitCursor(true);
    if (fromTemplate) {
        LoadTemplate();
    } else {
        page6.typeName = "UnNamed";
    }
    ui::GetBackend().SetWaitCursor(false);
}

// The pages' settings are touched only once the file has been read, so a failed read changes
// nothing there but page6.typeName. CheckTypeName runs before the read, so a name that would lead
// out of the folder is never opened.
bool CTmplSheet::LoadTemplate() {
    const std::string folder = convert::GetWizardDirectory();
    if (folder.empty()) return false;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    page6.typeName = typeName;
    // Read appends to the template's lists, so it must start from a new object or the old entries
    // would stay in front.
    loadedTemplate = WizardTemplate();
    loadedTemplate.name = typeName;
    loadedTemplate.path = WizardTemplatePath(folder, typeName);
    const bool shown = IsRunning();
    // A replay without windows shows no box.
    if (!CheckTypeName(typeName).empty() || !loadedTemplate.Read(!shown)) return false;
    const WizardTemplate& t = loadedTemplate;
    startLine = std::max(1, t.startLine);
    // Reading a template leaves the units alone; the replay takes its units here.
    convert::gUnitsIndex = std::clamp<int>(t.unitsIndex, 0, convert::kUnitsCount - 1);
    convert::ApplyUnitsIndex();
    if (shown) SetActivePage(0);
    if (t.fixedColumns) {
        page2.layout = 1;
        if (page2.IsOpen()) page2.UpdateData(false);
        for (const std::uint32_t b : t.breaks) AddBreak(page3b.breaks, b);
        if (shown) {
            SetActivePage(1);
            SetActivePage(2);
        }
    } else {
        page2.layout = 0;
        if (page2.IsOpen()) page2.UpdateData(false);
        page3.tab = t.tab;
        page3.space = t.space;
        page3.comma = t.comma;
        page3.semicolon = t.semicolon;
        const std::pair<int, char> standard[] = {
            {t.tab, '\t'}, {t.space, ' '}, {t.comma, ','}, {t.semicolon, ';'}};
        // Mirrors the four flags as characters: with tab and semicolon set, separators gains
        // "\t;".
        for (const auto& [flag, c] : standard)
            if (flag) page3.separators += c;
        page3.charToDigit = t.charToDigit;
        page3.digitToChar = t.digitToChar;
        for (const std::string& other : t.otherSeparators) page3.AddOtherSeparator(other);
        page3.consecutiveAsOne = t.consecutiveAsOne;
        page3.qualifier = t.qualifier.empty() ? kNoQualifier : t.qualifier;
        if (shown) SetActivePage(1);
    }
    FieldNumbers& f = page4.fields;
    f.apertureMode = t.apertureMode;
    f.dcodeField = t.dcodeField;
    f.shapeField = t.shapeField;
    f.customField = t.customField;
    f.xField = t.xField;
    f.yField = t.yField;
    f.holeField = t.holeField;
    f.rotationField = t.rotationField;
    f.outerField = t.outerField;
    f.innerField = t.innerField;
    f.cutsField = t.cutsField;
    f.cutWidthField = t.cutWidthField;
    f.angleField = t.angleField;
    f.innerDefault = t.innerDefault;
    // The thermal dialog uses this value as the row of a list holding 0 to 8, so it must stay in
    // that range.
    f.cutsDefault = std::clamp(t.cutsDefault, 0, 8);
    f.cutWidthDefault = t.cutWidthDefault;
    f.angleDefault = t.angleDefault;
    if (shown) SetActivePage(3);
    // A shape word that occurs twice keeps its first mapping and is listed once. A word without a
    // partner in mappedShapes gets an empty mapping.
    for (std::size_t i = 0; i < t.foundShapes.size(); ++i) {
        const std::string mapped = i < t.mappedShapes.size() ? t.mappedShapes[i] : "";
        if (page5.shapeMap.emplace(t.foundShapes[i], mapped).second)
            page5.foundShapes.push_back(t.foundShapes[i]);
    }
    if (shown) {
        SetActivePage(4);
        SetActivePage(5);
    } else {
        RunHeadless();
    }
    return true;
}

void CTmplSheet::RunHeadless() {
    convert::gRecognizedCount = 0;
    lines.clear();
    lineCount = 0;
    // If the file cannot be read, lines stays empty and the steps below run on no lines.
    LoadSourceLines(&lineCount);
    // The replay starts where the interactive first step would.
    const int drop = std::clamp(startLine - 1, 0, static_cast<int>(lines.size()));
    lines.erase(lines.begin(), lines.begin() + drop);
    lineCount = static_cast<int>(lines.size());
    convert::gUnitsIndex = std::clamp<int>(loadedTemplate.unitsIndex, 0, convert::kUnitsCount - 1);
    convert::ApplyUnitsIndex();
    // The order matters: the preview fills fieldColumns, the D code list is built from it, and the
    // check then counts the rows that pass. After that the grid is no longer needed.
    page4.BuildFieldPreview(*this);
    page6.BuildDCodeList(*this);
    page6.CheckForErrors();
    fieldColumns = FieldGrid();
}

// Only the settings of the chosen layout are copied; those of the other layout keep whatever out
// held before.
void CTmplSheet::CollectTemplate(WizardTemplate* out) const {
    // The clamp keeps the narrowing to eight bits from wrapping: 200 becomes 127, not -56.
    out->unitsIndex = static_cast<std::int8_t>(std::clamp(convert::gUnitsIndex, -128, 127));
    out->startLine = startLine;
    out->fixedColumns = page2.layout;
    if (page2.layout) {
        out->breaks.assign(page3b.breaks.begin(), page3b.breaks.end());
    } else {
        out->tab = page3.tab;
        out->space = page3.space;
        out->comma = page3.comma;
        out->semicolon = page3.semicolon;
        out->charToDigit = page3.charToDigit;
        out->digitToChar = page3.digitToChar;
        out->otherSeparators = page3.otherSeparators;
        out->consecutiveAsOne = page3.consecutiveAsOne;
        out->qualifier = page3.qualifier.empty() ? kNoQualifier : page3.qualifier;
    }
    const FieldNumbers& f = page4.fields;
    out->apertureMode = f.apertureMode;
    out->dcodeField = f.dcodeField;
    out->shapeField = f.shapeField;
    out->customField = f.customField;
    out->xField = f.xField;
    out->yField = f.yField;
    out->holeField = f.holeField;
    out->rotationField = f.rotationField;
    out->outerField = f.outerField;
    out->innerField = f.innerField;
    out->cutsField = f.cutsField;
    out->cutWidthField = f.cutWidthField;
    out->angleField = f.angleField;
    out->innerDefault = f.innerDefault;
    out->cutsDefault = f.cutsDefault;
    out->angleDefault = f.angleDefault;
    out->cutWidthDefault = f.cutWidthDefault;
    out->foundShapes.clear();
    out->mappedShapes.clear();
    // Walking foundShapes rather than the map keeps the order in which the words were found, and
    // keeps the two output lists parallel.
    for (const std::string& found : page5.foundShapes) {
        out->foundShapes.push_back(found);
        const auto mapping = page5.shapeMap.find(found);
        out->mappedShapes.push_back(mapping == page5.shapeMap.end() ? "" : mapping->second);
    }
}

// In a dry run the template is replayed whatever fromTemplate says. The members must be set before
// either call, because LoadTemplate reads typeName and RunHeadless reads sourcePath.
bool RunWizardSheet(bool fromTemplate, const std::string& typeName) {
    CTmplSheet sheet("Aperture File Wizard", nullptr, 0);
    sheet.sourcePath = convert::gInputPath;
    sheet.fromTemplate = fromTemplate;
    sheet.typeName = typeName;
    if (convert::IsDryRun()) return sheet.LoadTemplate();
    return sheet.DoModal() == ui::IDOK;
}

}  // namespace wizard
