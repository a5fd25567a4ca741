// The five steps of the Aperture File Wizard as pages of its sheet. Every
// page keeps its state in members; the controls show them while the page is
// open. A replay without windows (a dry run) works on the members alone.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/property_sheet.h"
#include "platform/ui/view_window.h"
#include "wizard/aperture_rows.h"
#include "wizard/extent_list_box.h"
#include "wizard/field_split.h"

namespace wizard {

class CTmplSheet;
class CDlgErrorsFound;

// Shows the grid in a list view: one column "Field n" per field.
void ShowFieldGrid(ui::ListView& preview, const FieldGrid& grid);

// A page of the wizard: the sheet it belongs to.
class WizardPage : public ui::PropertyPage {
  public:
    WizardPage(int templateId, CTmplSheet& sheet) : ui::PropertyPage(templateId), sheet_(sheet) {}

  protected:
    CTmplSheet& WizardSheet() const { return sheet_; }
    void ShowButtons(int buttons);

  private:
    CTmplSheet& sheet_;
};

// Step 1: the sample's lines, the start line, the units and the layout.
class CPage2 : public WizardPage {
  public:
    explicit CPage2(CTmplSheet& sheet);
    int fileLineCount = 0;
    int layout = 0;  // 0 separated by characters, 1 aligned in columns

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    int OnWizardNext() override;

  private:
    CExtentListBox linesList_;
};

// Step 2 for fields separated by characters.
class CPage3 : public WizardPage, public SplitRules {
  public:
    explicit CPage3(CTmplSheet& sheet);

    std::string GetLine(int index) const;
    // Splits every line into the sheet's field grid and shows it in preview
    // (none: no window).
    void RefreshPreview(ui::ListView* preview);
    // An other separator from a template while the page may be open.
    void AddOtherSeparator(const std::string& separator);

    int fieldCount = 0;
    std::vector<std::string> otherSeparators;
    int tab = 0, space = 0, comma = 0, semicolon = 0;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    int OnWizardBack() override;
    void OnCommand(int id, ui::Notify code) override;

  private:
    void FlipSeparator(int& member, char c);
    void OnAddSeparator();
    void OnRemoveSeparators();
    void UpdateMinus();
};

class CPage3b;

// The view of the sample lines on which the column breaks are set.
class CBreakRuler : public ui::ViewWindow {
  public:
    CBreakRuler(int id, ui::Window* parent, CPage3b& page)
        : ui::ViewWindow(id, parent), page_(page) {}
    void OnPaint(platform::Surface& surface) override;
    void OnMouse(const ui::MouseEvent& event) override;
    void OnScroll(ui::ScrollBar bar, ui::ScrollAction action, int trackPos) override;

  private:
    CPage3b& page_;
};

// Step 2 for fields in columns.
class CPage3b : public WizardPage {
  public:
    explicit CPage3b(CTmplSheet& sheet);

    // The line with its tabs expanded, empty when there is none.
    std::string GetExpandedLine(int index) const;
    // The column of a point of the ruler (x in the ruler's pixels).
    unsigned ColumnAt(int x) const;
    void RedrawText();

    std::vector<unsigned> breaks;
    int visibleColumns = 0;
    int visibleRows = 0;
    int charWidth = 0;
    int lineHeight = 0;
    int horizontal = 0;
    int vertical = 0;
    std::string viewText;

  protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardBack() override;

  private:
    friend class CBreakRuler;
    CBreakRuler* ruler_ = nullptr;
};

// Step 3: what each field holds.
class CPage4 : public WizardPage {
  public:
    explicit CPage4(CTmplSheet& sheet);
    // Splits the lines (by separators or by columns) into the sheet's grid.
    void BuildFieldPreview(CTmplSheet& sheet);
    void OnThermalFields();

    FieldNumbers fields;

  protected:
    void DoDataExchange(ui::DataExchange& dx) override;
    bool OnSetActive() override;
    int OnWizardBack() override;
    int OnWizardNext() override;
    void OnCommand(int id, ui::Notify code) override;
};

// Step 4: each shape word of the list mapped to a program shape.
class CPage5 : public WizardPage {
  public:
    explicit CPage5(CTmplSheet& sheet);
    void ShowMappingPage(int page);
    void StoreMappingPage(int page);

    std::map<std::string, std::string> shapeMap;
    std::vector<std::string> foundShapes;
    int mappingPage = 0;

  protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardBack() override;
    void OnCommand(int id, ui::Notify code) override;
};

// Step 5: one aperture row per line; checks, edits, and Finish writes them.
class CPage6 : public WizardPage {
  public:
    explicit CPage6(CTmplSheet& sheet);
    ~CPage6() override;

    void BuildDCodeList(CTmplSheet& sheet);
    // True when errors were found; gRecognizedCount counts the rows that pass.
    bool CheckForErrors();
    bool EditDimensions(int row, char letter, bool checkOnly);
    void ChangeShape(char letter);
    void EditDCode();
    bool GetSelectedRow(int* row) const;
    // Selects the row in both lists and brings it into view.
    void SelectRow(int row);
    // The rows' environment section as the file gets it.
    std::string EnvironmentSection() const;

    std::string typeName;
    std::vector<ApertureRow> rows;
    std::vector<std::pair<std::string, int>> errors;

  protected:
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardBack() override;
    bool OnWizardFinish() override;
    void OnCommand(int id, ui::Notify code) override;

  private:
    void ShowRow(int row);
    void ShowErrors();
    void HideErrors();
    bool WriteOutput();

    CExtentListBox fileList_;
    std::unique_ptr<CDlgErrorsFound> errorsWindow_;
};

}  // namespace wizard
