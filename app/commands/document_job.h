// The document's commands on the job and its layers: job properties, the
// report file, the layer choices and moves, save options and the polygon
// conversions of the selection, and the D-code dialog the editing commands
// share.
#pragma once

#include <cstdint>
#include <string>

#include "app/commands/command_table.h"
#include "engine/geometry/segment.h"
#include "platform/ui/dialog.h"

namespace app {

inline constexpr CommandId kJobPropertiesCommand = 33024;
inline constexpr CommandId kGenerateReportCommand = 33006;
inline constexpr CommandId kViewReportCommand = 33029;
inline constexpr CommandId kOnlyVisibleLayersCommand = 33172;
inline constexpr CommandId kSwapLayersCommand = 32843;
inline constexpr CommandId kTransferLayerCommand = 33159;
inline constexpr CommandId kReplicateLayerCommand = 33160;
inline constexpr CommandId kTracesToPolygonsCommand = 33224;
inline constexpr CommandId kPolygonsToTracesCommand = 33222;
inline constexpr CommandId kSwellPolygonsCommand = 33228;

// The box of the visible layers' elements, both banks, grown by their
// apertures; all zeros when they hold none.
engine::Segment ExtentOfShownData();
// The text of the Job properties box.
std::string JobPropertiesText();
// Bytes the element lists of banks 0 and 1 take.
std::uint64_t DatabaseBytes();

// The report file chooser ("Report File", text files) from the last report
// file; fn runs for the file chosen.
bool BrowseReportFile(bool (*fn)(const char* path));
// The user's text editor with the file ($VISUAL, $EDITOR, else the desktop's
// handler), started with an argument vector; a failure is reported.
bool ViewTextFile(const std::string& path);

// Every layer of the set shown, every other one hidden.
void ShowOnlyLayers(const std::string& setText, bool (*inSet)(int layer));

// The D code dialog captioned caption on dcode; OK defines the chosen D code
// (its slot in gLastDefinedSlot) and, when that succeeds, runs onOk (if any).
// True when the D code was defined.
bool ChooseDCodeAndRun(int dcode, void (*onOk)(), const char* caption);

// Swap, Transfer or Replicate a layer: the source (made current) and the
// destination, each from its layer combo.
class CLayerMoveDialog : public ui::Dialog {
  public:
    static constexpr int kTemplate = 344;
    static constexpr int kSourceCombo = 1212;
    static constexpr int kDestinationCombo = 1213;
    explicit CLayerMoveDialog(CommandId id);

    int source = 0;
    int destination = 0;

  protected:
    bool OnInitDialog() override;
    void OnOK() override;

  private:
    CommandId id_;
};

}  // namespace app
