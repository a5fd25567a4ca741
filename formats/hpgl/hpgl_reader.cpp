/*
 * Runs one HP-GL read: the state is reset and given its defaults, then the command loop runs under
 * the work guard, whose result code decides between success and a reported error. HpglReadScope
 * sets the fill budget for the read and, on leaving, ends it and drops polygon mode, the polygon
 * buffer and the fill outlines.
 */
#include "formats/hpgl/hpgl_reader.h"

#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/fill/fill_engine.h"
#include "engine/fill/fill_state.h"
#include "formats/hpgl/hpgl_commands.h"
#include "formats/hpgl/hpgl_polygons.h"
#include "formats/hpgl/hpgl_state.h"
#include "formats/load_driver.h"
#include "formats/loader_callbacks.h"
#include "formats/reader_hooks.h"

namespace formats {

namespace {

// The read's fill budget is set; the polygon buffer and the fill engine's
// outlines are released however the read ends.
class HpglReadScope {
  public:
    HpglReadScope() { engine::gFillTracesLeft = kMaxHpglFillTraces; }
    ~HpglReadScope() {
        engine::gFillTracesLeft = -1;
        ClearHpglPolygonBuffer();
        gHpglPolygonMode = HpglPolygonMode{};
        engine::RunFillEngine(engine::kFillModeFree, 0, 0);
    }
    HpglReadScope(const HpglReadScope&) = delete;
    HpglReadScope& operator=(const HpglReadScope&) = delete;
};

}  // namespace

bool ReadHpglFile(bool useLoaderSinks) {
    if (useLoaderSinks) InstallLoaderSinks();
    ForgetLoaderApertures();
    if (!gInputFileName.empty())
        engine::ShowProgressStatus("Reading HPGL file '%s'", gInputFileName.c_str());
    gInputFileName.clear();
    ResetHpglState();
    SetHpglDefaults(true);
    // Lives outside the guarded call, so the cleanup runs on both returns and, after a failure,
    // once the error has been reported.
    HpglReadScope scope;
    const int code = engine::GuardWork([] { RunHpglCommands(); });
    if (code == 0) return true;
    engine::ReportError(code);
    return false;
}

void InstallHpglHooks() {
    ReadHpglFileHook.Set([](bool fromLoader) { return ReadHpglFile(fromLoader); });
}

void ResetHpglReaderState() { ResetHpglState(); }

}  // namespace formats
