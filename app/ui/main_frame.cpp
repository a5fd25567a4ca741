/*
 * Builds the program's main window, routes its keys, and carries the bar layout and the recent
 * macros between the settings and the running window. The constructor publishes the frame in
 * gMainFrame and installs the key hook. Create then adds the menu, toolbars, status bar, view and
 * dialog bars, and only after that applies the saved bar state to them. A key goes from the hook
 * to the splash, then to PreTranslateKey, which tries the focused bar field before the
 * accelerators. The free functions reach the frame through gMainFrame and leave the windows alone
 * when it is null. OnClose writes the state back before it ends the event loop.
 */
#include "app/ui/main_frame.h"

#include <cmath>
#include <string>

#include "app/application.h"
#include "app/commands/command_ids.h"
#include "app/commands/frame_options.h"
#include "app/document.h"
#include "app/recent_files.h"
#include "app/ui/bar_readouts.h"
#include "app/ui/frame_bars.h"
#include "app/ui/layer_list.h"
#include "app/ui/menu_search.h"
#include "app/ui/net_filter.h"
#include "app/ui/splash.h"
#include "app/ui/status_pane.h"
#include "app/ui/view_window.h"
#include "engine/core/program_options.h"
#include "engine/core/view_state.h"
#include "engine/job/layer_set.h"
#include "platform/core/settings.h"
#include "platform/ui/backend.h"
#include "platform/ui/command_ui.h"
#include "platform/ui/dialog.h"
#include "platform/ui/resources.h"
#include "platform/ui/tool_bar.h"
#include "platform/ui/view_window.h"

namespace app {

ui::FrameWindow* gMainFrame = nullptr;
int gToolPromptId = 0;

namespace {

// The commands the program does not offer, taken out of the menu at creation.
constexpr int kNetlistCommands[] = {32779, 33002, 32774, 33180};
// Width of the prompt pane: 42 characters of the desktop font's average width.
constexpr int kPromptPaneWidth = 42 * 7;
// Both end commands belong to the range, hence the + 1.
constexpr int kRecentFileCount = kLastRecentFileCommand - kFirstRecentFileCommand + 1;
constexpr int kMaxToolTip = 79;

// The list is built on the first call and shared by all later ones. Create loads it and OnClose
// rewrites it; between the two, the frame works on its own copy, recentMacros_.
RecentList& RecentMacroList() {
    static RecentList list("Recent Macros", "Macro%d", 10);
    return list;
}

// The sides a bar may dock at.
const std::vector<ui::DockSide> kTopOrBottom = {ui::DockSide::Top, ui::DockSide::Bottom};
const std::vector<ui::DockSide> kLeftOrRight = {ui::DockSide::Left, ui::DockSide::Right};

// gPixelsPerMm from the calibration kept in the options, else from what the
// screen reports; the drag threshold (1.5 mm) and the cross size follow.
void InitScreenMetrics(engine::PointD reported) {
    // The x value alone decides: 0 there means no calibration is kept, and the reported density is
    // used for both axes.
    const auto calibrated = engine::gOptions.gCalibratedPixelsPerMm();
    engine::gPixelsPerMm =
        calibrated[0] != 0.0 ? engine::PointD{calibrated[0], calibrated[1]} : reported;
    // At 4 pixels per mm the threshold is 6 pixels. Each axis is rounded separately, as the
    // densities may differ.
    engine::gMinDragPixels = {static_cast<std::int32_t>(std::lround(1.5 * engine::gPixelsPerMm.x)),
                              static_cast<std::int32_t>(std::lround(1.5 * engine::gPixelsPerMm.y))};
    // Without a reported screen the height is taken as 768, which gives a cross of 27 pixels (768
    // * 0.035 = 26.88). The horizontal size is scaled by the ratio of the densities, so that both
    // arms measure about the same in mm.
    const double verticalPixels = static_cast<double>(
        ui::GetBackend().ScreenRects().empty() ? 768 : ui::GetBackend().ScreenRects()[0].height);
    const std::int32_t crossY = static_cast<std::int32_t>(std::lround(verticalPixels * 0.035));
    engine::gCrossSize = {static_cast<std::int32_t>(std::lround(crossY * engine::gPixelsPerMm.x /
                                                                engine::gPixelsPerMm.y)),
                          crossY};
}

// The part of a string resource before its line feed. A string without one is returned whole,
// because find then gives npos and substr takes that as the full length.
std::string PromptOf(int stringId) {
    const std::string text = ui::LoadString(stringId);
    return text.substr(0, text.find('\n'));
}

// The focused window when it is one of the frame's or its bars' (no modal
// dialog in between); null otherwise.
ui::Window* FocusInFrame(const ui::FrameWindow& frame) {
    ui::Window* focused = ui::Window::Focused();
    for (ui::Window* w = focused; w != nullptr; w = w->Parent()) {
        // This test comes before the comparison with the frame, so a modal dialog ends the walk
        // even when the frame is its ancestor.
        if (w->Kind() == ui::WindowKind::Dialog && static_cast<ui::Dialog*>(w)->IsModal())
            return nullptr;
        if (w == &frame) return focused;
    }
    return nullptr;
}

}  // namespace

// The hook looks the frame up through MainFrame for each key instead of capturing this, so it
// holds no pointer that could outlive the frame. The splash sees every key first and may use it
// up.
CMainFrame::CMainFrame() : ui::FrameWindow(kMainFrameId) {
    SetText(kApplicationName);
    gMainFrame = this;
    ui::SetPreDispatchHook([](const ui::KeyEvent& event) {
        if (SplashPreTranslate(event)) return true;
        CMainFrame* frame = MainFrame();
        return frame != nullptr && frame->PreTranslateKey(event);
    });
}

CMainFrame::~CMainFrame() {
    HideSplash();
    // The hook goes before the bars, so that no key is dispatched to a frame whose bars are being
    // torn down.
    ui::SetPreDispatchHook(nullptr);
    // The bars' dialogs go before the frame's window.
    for (auto& bar : dialogBars_) bar->Destroy();
    dialogBars_.clear();
    // A frame that has since taken over gMainFrame keeps its place.
    if (gMainFrame == this) gMainFrame = nullptr;
}

// The cast gives null both for a null gMainFrame and for a frame window of another class, so
// callers need only one test.
CMainFrame* MainFrame() { return dynamic_cast<CMainFrame*>(gMainFrame); }

void UpdateFrameTitle(const std::string& documentTitle) {
    CMainFrame* frame = MainFrame();
    if (frame == nullptr) return;
    frame->SetText(documentTitle.empty() ? std::string(kApplicationName)
                                         : documentTitle + " - " + kApplicationName);
}

// Runs once, after construction. The first piece that fails to load ends it with false and leaves
// the earlier pieces in place. The screen metrics come first, before the view and the bars exist.
bool CMainFrame::Create() {
    const ui::ScreenDensity density = ui::GetBackend().GetScreenDensity();
    InitScreenMetrics({density.pixelsPerMmX, density.pixelsPerMmY});

    std::unique_ptr<ui::Menu> menu = ui::LoadMenu(kMainFrameResourceId);
    if (!menu) return false;
    for (int id : kNetlistCommands) {
        // A command that is not in the menu is passed over. The search starts from the whole menu
        // each time, so the items may sit in different submenus.
        if (ui::Menu* holder = menu->MenuHolding(id)) holder->DeleteAt(holder->IndexOf(id));
    }
    // The search runs from the end. The item found is deleted only if it opens a submenu; a plain
    // command whose text begins with "Macro" stays.
    const int macros = menu->FindItemByText("Macro", true);
    if (macros >= 0 && menu->SubMenu(macros) != nullptr) menu->DeleteAt(macros);
    SetMenuBar(std::move(menu));
    SetAccelerators(ui::LoadAccelerators(kMainFrameResourceId));

    struct ToolBarPlace {
        int resource;
        int barId;
        const char* name;
        ui::DockSide side;
    };
    // The bars are added in this order, and a false return from Load stops Create. The name "Main"
    // is also used by CreateBars to place the Current bar, so the two must be changed together.
    const ToolBarPlace toolBars[] = {
        {kMainFrameResourceId, kMainToolBarId, "Main", ui::DockSide::Top},
        {246, kEditingToolBarId, "Editing", ui::DockSide::Right},
        {448, kInsertToolBarId, "Insert", ui::DockSide::Right},
    };
    for (const ToolBarPlace& place : toolBars) {
        ui::ToolBar& bar = AddChild<ui::ToolBar>(place.barId);
        if (!bar.Load(place.resource)) return false;
        bar.SetText(place.name);
        ui::FrameBar frameBar;
        frameBar.window = &bar;
        frameBar.id = place.barId;
        frameBar.name = place.name;
        frameBar.side = place.side;
        AddBar(frameBar);
    }

    ui::StatusBar& status = AddChild<ui::StatusBar>(kStatusBarId);
    status.SetPanes({{0, kPromptPaneWidth, PromptOf(kIdlePromptId)}, {kMessagePane, 0, ""}});
    SetStatusBar(&status);
    // The default rectangle gives the frame its size before the view is added; SetPlacement may
    // move it later.
    MoveWindow(WindowPlacement{}.normal);

    CQ4815View& view = AddChild<CQ4815View>(kViewId);
    SetView(&view);
    view.OnInitialUpdate();

    if (!CreateBars()) return false;
    // This must follow the toolbars and CreateBars: it goes through the bars already added, and
    // one added later would not get its saved visibility back.
    LoadBarState();
    RecentMacroList().Load();
    recentMacros_ = RecentMacroList().Entries();
    ShowSplash(this);
    return true;
}

// Adds the dialog bars to the frame. The frame's record of a bar holds a plain pointer, while
// dialogBars_ owns the object, so an entry must stay in dialogBars_ for as long as the frame uses
// its record.
bool CMainFrame::CreateBars() {
    struct BarPlace {
        int templateId;
        int barId;
        const char* name;
        ui::DockSide side;
        const std::vector<ui::DockSide>* sides;
        const char* rightOf;
    };
    const BarPlace bars[] = {
        {kCurrentBarTemplate, kCurrentBarId, "Current", ui::DockSide::Top, &kTopOrBottom, "Main"},
        {kSelectionBarTemplate, kSelectionBarId, "Selection", ui::DockSide::Top, &kTopOrBottom, ""},
        {kScreenBarTemplate, kScreenBarId, "Screen", ui::DockSide::Bottom, &kTopOrBottom, ""},
        {kVisibilityBarTemplate, kVisibilityBarId, "Visibility", ui::DockSide::Bottom,
         &kTopOrBottom, ""},
        {kLayersBarTemplate, kLayersBarId, "Layers", ui::DockSide::Left, &kLeftOrRight, ""},
    };
    for (const BarPlace& place : bars) {
        auto bar = std::make_unique<CFrameBar>(place.templateId, place.barId, *this);
        ui::FrameBar frameBar;
        frameBar.window = bar.get();
        frameBar.id = place.barId;
        frameBar.name = place.name;
        frameBar.side = place.side;
        frameBar.sides = *place.sides;
        frameBar.rightOf = place.rightOf;
        AddBar(frameBar);
        if (!bar->Create()) return false;
        bar->SetText(place.name);
        dialogBars_.push_back(std::move(bar));
    }
    return true;
}

// Only the bars made by CreateBars are searched, so the id of a toolbar gives null although the
// frame has a bar with that id.
CFrameBar* CMainFrame::DialogBar(int barId) const {
    for (const auto& bar : dialogBars_) {
        if (bar->BarId() == barId) return bar.get();
    }
    return nullptr;
}

void CMainFrame::ShowAllBars(bool show) {
    for (const ui::FrameBar& bar : Bars()) {
        if (bar.id != kMainToolBarId) ShowBar(bar.id, show);
    }
}

// The version prefix is part of the path, so program versions with different prefixes keep
// separate layouts.
std::string BarStateProfileName() {
    return std::string(kProgramSettingsKey) + "\\" + gVersionPrefix + "\\" + kPersistenceSection;
}

// Each bar's visibility is stored under its id, so the Layers bar writes 1 or 0 to "Bar59401".
// Changing a bar's id therefore loses its saved state.
void CMainFrame::SaveBarState() {
    const std::string key = BarStateProfileName();
    for (const ui::FrameBar& bar : Bars()) {
        platform::SetSettingInt(platform::SettingsRoot::CurrentUser, key,
                                "Bar" + std::to_string(bar.id), bar.visible ? 1 : 0);
    }
    const std::string& layout = ReadBarLayout();
    // An empty layout is not written, and an earlier one stays in the settings.
    if (!layout.empty())
        platform::SetSettingString(platform::SettingsRoot::CurrentUser, key, "Layout", layout);
}

void CMainFrame::LoadBarState() {
    const std::string key = BarStateProfileName();
    for (const ui::FrameBar& bar : Bars()) {
        const auto shown = platform::GetSettingInt(platform::SettingsRoot::CurrentUser, key,
                                                   "Bar" + std::to_string(bar.id));
        // A bar with no stored value keeps the visibility it was created with; a stored 0 hides
        // it.
        if (shown) ShowBar(bar.id, *shown != 0);
    }
    if (auto layout =
            platform::GetSettingString(platform::SettingsRoot::CurrentUser, key, "Layout"))
        SetBarLayout(*layout);
}

WindowPlacement CMainFrame::GetPlacement() const {
    WindowPlacement placement;
    placement.flags = placementFlags_;
    // The window's present state wins over the remembered one. A frame placed as maximised (3) and
    // since restored reports 1, while a remembered 2 is returned unchanged.
    placement.showCmd = IsMaximized() ? 3 : showCmd_ == 3 ? 1 : showCmd_;
    placement.normal = GetRect();
    return placement;
}

void CMainFrame::SetPlacement(const WindowPlacement& placement) {
    placementFlags_ = placement.flags;
    showCmd_ = placement.showCmd;
    // The normal rectangle is set before maximising. Only 3 maximises; other values of showCmd are
    // just remembered for GetPlacement.
    MoveWindow(placement.normal);
    SetMaximized(placement.showCmd == 3);
}

// When SaveModified returns false the close is abandoned before anything is written, and the
// program goes on.
void CMainFrame::OnClose() {
    if (gDocument != nullptr && !gDocument->SaveModified()) return;
    RecentMacroList().Clear();
    // The entries are added oldest first, so that the most recent macro goes in last. The list is
    // cleared beforehand, or macros dropped from recentMacros_ would remain in it.
    for (auto it = recentMacros_.rbegin(); it != recentMacros_.rend(); ++it)
        RecentMacroList().Add(*it);
    RecentMacroList().Save();
    if (gApp != nullptr) gApp->TransferPersistence(false, false);
    SaveBarState();
    ui::GetBackend().Quit(0);
}

void CMainFrame::OnIdle() {
    UpdateFrameBars(*this);
    // The File menu lists the recent files in place of its placeholder items.
    ui::Menu* menu = MenuBar();
    // The File menu is recognised by its first recent-file command, so an item with that id must
    // always remain in it.
    ui::Menu* file = menu != nullptr ? menu->MenuHolding(kFirstRecentFileCommand) : nullptr;
    if (file == nullptr) return;
    const std::vector<std::string>& files = RecentFiles().Entries();
    std::vector<std::string> texts;
    for (int i = 0; i < kRecentFileCount && i < static_cast<int>(files.size()); ++i)
        texts.push_back("&" + std::to_string(i + 1) + " " + files[i]);
    // With no recent files, one placeholder keeps the first id in the menu. Without it the next
    // idle pass could not find the File menu again.
    if (texts.empty()) texts.push_back("Recent File");
    std::vector<std::string> shown;
    for (int i = 0; i < kRecentFileCount; ++i) {
        const int at = file->IndexOf(kFirstRecentFileCommand + i);
        if (at >= 0) shown.push_back(file->At(at).text);
    }
    // Idle passes are frequent, so the items are rebuilt only when their texts differ from those
    // wanted.
    if (shown == texts) return;
    // The position is read before the old items go, since their ids can no longer be looked up
    // afterwards. New items are numbered from there, the first reading "&1 " and the file's name.
    const int first = file->IndexOf(kFirstRecentFileCommand);
    for (int i = 0; i < kRecentFileCount; ++i) {
        const int at = file->IndexOf(kFirstRecentFileCommand + i);
        if (at >= 0) file->DeleteAt(at);
    }
    for (int i = 0; i < static_cast<int>(texts.size()); ++i)
        file->InsertItem(first + i, kFirstRecentFileCommand + i, texts[i]);
}

// Only a direct child of one of this frame's dialog bars counts as a field. False leaves Enter to
// the accelerators.
bool CMainFrame::ApplyFocusedBarField() {
    ui::Window* focused = ui::Window::Focused();
    if (focused == nullptr) return false;
    auto* bar = dynamic_cast<CFrameBar*>(focused->Parent());
    if (bar == nullptr || bar->Parent() != this) return false;
    // While this flag is set, Enter only clears it and returns the focus to the view; no field is
    // applied here.
    if (gNetComboFocused != 0) {
        gNetComboFocused = 0;
        FocusView();
        return true;
    }
    switch (focused->Id()) {
        case kDCodeEdit:
        case kZoomEdit:
            return bar->ApplyField(focused->Id());
        case kLayerList:
            // Enter in the layer list toggles its current row's visibility.
            HandleCommand(33009);
            return true;
        default:
            return false;
    }
}

// With no focused window at all the accelerators still run. Enter reaches the bar field only
// without modifiers, and when no field takes it, it is looked up as an accelerator like any other
// key.
bool CMainFrame::PreTranslateKey(const ui::KeyEvent& event) {
    if (!event.down) return false;
    // Keys of a modal dialog, or of a window of another frame, are theirs.
    if (ui::Window::Focused() != nullptr && FocusInFrame(*this) == nullptr) return false;
    if (event.key == ui::Key::Return && !event.ctrl && !event.alt && !event.shift &&
        ApplyFocusedBarField())
        return true;
    const int command = GetAccelerators().CommandFor(event);
    if (command == 0) return false;
    HandleCommand(command);
    return true;
}

void CMainFrame::OnTimer(int timerId) { OnFrameTimer(timerId); }

bool CMainFrame::OnFrameCommand(int commandId) {
    if (commandId == ui::IDCLOSE) {
        OnClose();
        return true;
    }
    return false;
}

void ShowPromptString(int stringId) {
    ui::StatusBar* bar = gMainFrame != nullptr ? gMainFrame->GetStatusBar() : nullptr;
    if (bar != nullptr) bar->SetPaneText(kPromptPane, stringId != 0 ? PromptOf(stringId) : "");
}

// Unlike ShowPromptString, this also records the string in gToolPromptId, so the choice outlasts a
// passing menu or control prompt.
void ShowToolPrompt(int stringId) {
    gToolPromptId = stringId;
    ShowPromptString(stringId != 0 ? stringId : kIdlePromptId);
}

// A string "Zoom in\nZoom" puts "Zoom in" in the pane and "Zoom" in tip. A string without a line
// feed still shows its prompt but returns false and leaves tip untouched; a missing string changes
// nothing.
bool ShowControlPromptAndTip(int controlId, std::string* tip) {
    const std::string text = ui::LoadString(controlId);
    const std::size_t feed = text.find('\n');
    if (text.empty()) return false;
    ShowPromptString(controlId);
    if (feed == std::string::npos) return false;
    if (tip != nullptr) *tip = text.substr(feed + 1, kMaxToolTip);
    return true;
}

void SelectCurrentLayerInBars(bool onlyIfChanged) {
    CMainFrame* frame = MainFrame();
    if (frame == nullptr) return;
    // Layers count from 1 and rows from 0. Layer 0 gives row -1, which the range tests below
    // reject.
    const int row = engine::gCurrentLayer - 1;
    CFrameBar* layers = frame->DialogBar(kLayersBarId);
    if (ui::Window* window = layers != nullptr ? layers->FindItem(kLayerList) : nullptr) {
        auto& list = static_cast<ui::ListBox&>(*window);
        const bool selected = list.GetCurSel() == row;
        if (row >= 0 && row < list.Count() && !(onlyIfChanged && selected)) list.SetCurSel(row);
    }
    CFrameBar* current = frame->DialogBar(kCurrentBarId);
    if (ui::Window* window = current != nullptr ? current->FindItem(kLayerCombo) : nullptr) {
        auto& combo = static_cast<ui::ComboBox&>(*window);
        if (row >= 0 && row < combo.Count() && combo.GetCurSel() != row) combo.SetCurSel(row);
        // The combo is redrawn even when its selection stays, as the text of the current row may
        // have changed.
        combo.Invalidate();
    }
}

void RefreshFrameLayerBars() {
    RefreshLayerComboTexts();
    SelectCurrentLayerInBars(false);
    CMainFrame* frame = MainFrame();
    CFrameBar* layers = frame != nullptr ? frame->DialogBar(kLayersBarId) : nullptr;
    if (ui::Window* list = layers != nullptr ? layers->FindItem(kLayerList) : nullptr)
        list->Invalidate();
}

// The variables are cleared directly, so the prompt pane is not rewritten here as
// ShowToolPrompt(0) would do.
void ResetMainFrameState() {
    gToolPromptId = 0;
    gBarEditBusy = 0;
    gNetComboFocused = 0;
    ResetNetFilterState();
    SetSpecialSelection(0);
}

}  // namespace app
