// The aperture commands of the view's Shape popup: a new shape for the
// current D code (and the D codes being set up with it), its dimensions,
// and Setup > Current D Code, which makes a list of D codes current in turn.
#include <memory>

#include "app/commands/command_groups.h"
#include "app/dcodes/dcode_shapes.h"
#include "app/dialogs/dcode_entry.h"
#include "app/tools/tool_command_hooks.h"
#include "app/ui/view_context_menu.h"
#include "engine/apertures/aperture_table.h"
#include "engine/apertures/shape_types.h"
#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/job/dcode_range.h"
#include "formats/gerber/aperture_files.h"
#include "platform/ui/menu.h"

namespace app {

namespace {

constexpr CommandId kSetupCurrentDCodeCommand = 33012;

int CurrentShapeType() {
    const engine::ApertureSlot* current = engine::CurrentApertureSlot();
    return current != nullptr ? current->shape.type : -1;
}

// The shape goes to the current aperture; the D codes being set up get its
// dimensions (or its blanking). The list is used up either way.
void ApplyShapeCommand(CommandId id) {
    formats::gEditedAperture = engine::CurrentApertureSlot();
    const int type = ShapeTypeOfCommand(id);
    if (formats::gEditedAperture != nullptr && ChangeEditedApertureShapeHook(type)) {
        if (type != engine::kBlankedShape) {
            EditApertureDimensionsHook(&engine::gSetupDCodeRanges);
        } else {
            const int mode = CurrentShapeType() == engine::kBlankedShape ? 1 : 0;
            engine::gSetupDCodeRanges.ForEach([mode](int dcode) {
                if (engine::DefineDCodeSlot(dcode) != nullptr) SetDCodeBlankedHook(mode, dcode);
                return true;
            });
        }
        engine::NoteDocumentChange(true, false);
    }
    engine::gSetupDCodeRanges.Clear();
    engine::ClearStatus();
}

void ShapeState(CommandId id, CommandState& state) {
    state.checked = ShapeTypeOfCommand(id) == CurrentShapeType();
}

void Dimensions(CommandId) {
    EditApertureDimensionsHook(nullptr);
    engine::NoteDocumentChange(engine::gRedrawPending != 0, false);
}

void SetupCurrentDCode(CommandId) {
    engine::CDCodeRangeList& list = engine::gSetupDCodeRanges;
    list.SetSingle(engine::CurrentDCode());
    CDCodeListEntry entry("Make Current And Setup", &list);
    if (entry.DoModal() != ui::IDOK || list.IsEmpty()) return;
    engine::SelectDCode(static_cast<int>(list.ranges.front().first));
    engine::ShowStatus("Setup D%s", list.ToText().text.c_str());
    engine::NumberRange& first = list.ranges.front();
    ++first.first;
    if (first.first > first.last || !first.CheckDCodes()) list.ranges.erase(list.ranges.begin());
    // The shape chosen in the popup runs as a Shape command of the main route.
    if (std::unique_ptr<ui::Menu> shapes = LoadShapePopupMenu())
        TrackPopupMenuAt(*shapes, nullptr, nullptr);
}

}  // namespace

CommandRows ViewShapeCommandRows() {
    return {
        {kFirstShapeCommand, kLastShapeCommand, ApplyShapeCommand, ShapeState},
        {kShapeDimensionsCommand, kShapeDimensionsCommand, Dimensions, nullptr},
        {kSetupCurrentDCodeCommand, kSetupCurrentDCodeCommand, SetupCurrentDCode, nullptr},
    };
}

}  // namespace app
