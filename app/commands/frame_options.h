// The main frame's option commands: the option flips of the menus and bars,
// the messages mode, the startup directory, the plotter resolution and the
// AutoSave timer.
#pragma once

#include "app/commands/command_table.h"

namespace app {

inline constexpr CommandId kToggleAutoSaveCommand = 33216;
inline constexpr CommandId kAutoSavePeriodCommand = 33217;
inline constexpr CommandId kFirstPlotterResolutionCommand = 33231;
inline constexpr CommandId kLastPlotterResolutionCommand = 33239;
inline constexpr CommandId kFirstMessagesModeCommand = 33186;
inline constexpr CommandId kLastMessagesModeCommand = 33188;
inline constexpr CommandId kFirstStartupDirectoryCommand = 33211;
inline constexpr CommandId kChooseStartupDirectoryCommand = 33213;
// The frame timer that runs AutoSave.
inline constexpr int kAutoSaveTimerId = 1;
// The AutoSave period's range in minutes.
inline constexpr int kMinAutoSaveMinutes = 2;
inline constexpr int kMaxAutoSaveMinutes = 120;

// Starts the AutoSave timer with the frame's period, or stops the one that runs.
void ToggleAutoSave();
bool IsAutoSaveRunning();
// A frame timer elapsed: the AutoSave timer posts File > Save for a modified
// job that has a path; untitled or unmodified jobs are left alone.
void OnFrameTimer(int timerId);

}  // namespace app
