/*
 * Carries out batch steps by checking their options and handing the operands to the format readers
 * and writers. The Gerber writer works from the engine's global layer, frame and cursor, so
 * RunWriteGerber sets these for the one call and puts them back afterwards. A bad option ends its
 * step with a message before any of that state is changed.
 */
#include "tools/cli/cli_exchange.h"

#include <cstdio>

#include "engine/core/view_state.h"
#include "engine/job/layer_set.h"
#include "formats/environment/env_file.h"
#include "formats/ipc/netlist_reader.h"
#include "formats/writer/rs274_writer.h"

namespace cli {

namespace {

// Fits in int32_t, so the casts in ParsePoint lose nothing.
constexpr long kCoordinateLimit = 1000000000;

// "X,Y", each within the coordinate range.
bool ParsePoint(const std::string& text, engine::Point& out) {
    const std::size_t comma = text.find(',');
    long x = 0;
    long y = 0;
    if (comma == std::string::npos ||
        !ParseInteger(text.substr(0, comma), -kCoordinateLimit, kCoordinateLimit, x) ||
        !ParseInteger(text.substr(comma + 1), -kCoordinateLimit, kCoordinateLimit, y)) {
        return false;
    }
    out = engine::Point{static_cast<int32_t>(x), static_cast<int32_t>(y)};
    return true;
}

}  // namespace

// Needs at least one operand, as front() must not be called on an empty list.
bool RunEnvLoad(const StepArgs& args, StepContext&) {
    return formats::ReadEnvironmentFile(args.operands.front().c_str(), true);
}

bool RunEnvSave(const StepArgs& args, StepContext&) {
    // The index counts from version 2, so an index of 1 gives version 3.
    long version = formats::gEnvFileVersionIndex + 2;
    if (const std::string* v = args.Option("--version")) {
        if (!ParseInteger(*v, 2, 4, version)) {
            std::fprintf(stderr, "env-save: --version takes 2, 3 or 4, not '%s'\n", v->c_str());
            return false;
        }
    }
    return formats::ExportEnvironmentFile(args.operands.front().c_str(), static_cast<int>(version));
}

bool RunWriteGerber(const StepArgs& args, StepContext&) {
    engine::Point origin{0, 0};
    if (const std::string* o = args.Option("--origin")) {
        if (!ParsePoint(*o, origin)) {
            std::fprintf(stderr, "write-gerber: --origin takes X,Y in internal units, not '%s'\n",
                         o->c_str());
            return false;
        }
    }
    // Zero stands for "no --layer"; the option itself starts at 1, so the two cannot be confused.
    long layer = 0;
    if (const std::string* l = args.Option("--layer")) {
        if (!ParseInteger(*l, 1, engine::kLayerSetLastLayer, layer)) {
            std::fprintf(stderr, "write-gerber: --layer takes a layer number 1..99, not '%s'\n",
                         l->c_str());
            return false;
        }
    }
    // Saved only after both options have parsed, so the early returns above have nothing to
    // restore.
    const uint8_t savedAllMode = engine::gAllLayersMode;
    const int32_t savedLayer = engine::gCurrentLayer;
    const engine::Segment savedFrame = engine::gFrame;
    const engine::Point savedCursor = engine::gCursorPos;
    if (layer != 0) {
        engine::gAllLayersMode = 0;
        engine::SetCurrentLayer(static_cast<int32_t>(layer));
    } else {
        engine::gAllLayersMode = 1;
    }
    engine::gFrame =
        engine::Segment{-kCoordinateLimit, -kCoordinateLimit, kCoordinateLimit, kCoordinateLimit};
    engine::gCursorPos = origin;
    const bool ok = formats::WriteGerberFile(false, args.operands.front(),
                                             args.Option("--extended") != nullptr);
    // Put back whether or not the write succeeded, so that later steps see the same view state as
    // before.
    engine::gAllLayersMode = savedAllMode;
    engine::SetCurrentLayer(savedLayer);
    engine::gFrame = savedFrame;
    engine::gCursorPos = savedCursor;
    return ok;
}

bool RunLoadNetlists(const StepArgs& args) {
    bool ok = true;
    for (const std::string& path : args.operands) {
        // The import stands to the left of && so that it runs for each file even after one has
        // failed; with ok first, the remaining files would be skipped.
        ok = formats::ImportNetlist(path.c_str(), path.c_str(), true, engine::gCurrentLayer,
                                    false) &&
             ok;
    }
    return ok;
}

}  // namespace cli
