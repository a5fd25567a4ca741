// The drill tool dialogs (the Tool Codes list with its sorting, editing and
// renumbering by diameter, the settings of one tool) and the parameters of
// the D Code Table's transcoding.
#pragma once

#include <cstdint>
#include <string>

#include "engine/job/dcode_range.h"
#include "platform/ui/dialog.h"

namespace app {

inline constexpr int kTranscodeTemplate = 185;
inline constexpr int kTranscodeRangeEdit = 1461;
inline constexpr int kTranscodeSwellEdit = 1462;
inline constexpr int kTranscodeOnlyCheck = 1463;
inline constexpr int kTranscodeLayerCombo = 1464;
inline constexpr int kTranscodeNoFrameRadio = 1465;
inline constexpr int kToolCodesTemplate = 314;
inline constexpr int kToolCodesList = 1471;
inline constexpr int kTranscodeAscendingButton = 1472;
inline constexpr int kToolSettingsTemplate = 316;
inline constexpr int kToolTypeCombo = 1481;
inline constexpr int kToolDiameterEdit = 1482;

// "Plated", "Non-plated", "Tooling", "Via", "?": the tool types 0 to 4.
extern const char* const ToolTypeNames[5];

// 0 "Do not use frame", 1 inside, 2 outside.
extern int8_t gTranscodeFrameChoice;
// begin: the frame choice put in force (false: the walk uses no window);
// end: gApplyInside as it was.
bool ApplyFrameSelection(bool begin);

// SetTool, a redraw when the tool has holes, the document modified.
void SetToolAndMarkModified(int tool, int size, int type);
// The used tools renumbered 1..n in ascending diameter (equal ones by
// number), each with its size, type and chain of apertures. The report of
// the moves goes to the report file; returns the result text.
std::string TranscodeToolsAscending();

class CTranscodeDialog : public ui::Dialog {
  public:
    CTranscodeDialog(engine::NumberRange* range, int32_t* swellAmount);

    std::string rangeText;
    int only = 0;
    int frameChoice = 0;
    double swell = 0;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;

  private:
    engine::NumberRange* range_;
    int32_t* swellAmount_;
};

class CToolSettingsDialog : public ui::Dialog {
  public:
    explicit CToolSettingsDialog(int tool);

    double diameter = 0;
    int tool;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;
};

class CToolCodesDialog : public ui::Dialog {
  public:
    CToolCodesDialog() : ui::Dialog(kToolCodesTemplate, nullptr) {}

  protected:
    bool OnInitDialog() override;
    void OnCommand(int id, ui::Notify code) override;

  private:
    void FillToolRow(int row);
    void EditSelectedTools();
    void SortByColumn(int column);
    void OnTranscodeAscending();
};

// The Tool Codes dialog.
void RunToolCodes();

void ResetToolDialogsState();

}  // namespace app
