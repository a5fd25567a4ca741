/*
 * Turns the words of a step into one engine call, a layer move or an undo, and reports by the
 * return value whether it succeeded. Faulty words are refused before the engine is called, and the
 * status pane is echoed only after a success.
 */
#include "tools/cli/cli_layers.h"

#include <cstdio>

#include "engine/job/layer_operations.h"
#include "engine/job/undo.h"

namespace cli {

namespace {

bool ParseMoveMode(const std::string& word, engine::LayerMoveMode& mode) {
    if (word == "transfer") {
        mode = engine::kTransferLayer;
    } else if (word == "replicate") {
        mode = engine::kReplicateLayer;
    } else if (word == "swap") {
        mode = engine::kSwapLayer;
    } else {
        return false;
    }
    return true;
}

}  // namespace

// Reads three operands by position, so they must be present: "swap 3 5" gives layers[0] = 3 as the
// source and layers[1] = 5 as the destination.
bool RunLayerMove(const StepArgs& args, StepContext& context) {
    engine::LayerMoveMode mode = engine::kTransferLayer;
    if (!ParseMoveMode(args.operands[0], mode)) {
        std::fprintf(stderr, "layer-move: the mode is transfer, replicate or swap, not '%s'\n",
                     args.operands[0].c_str());
        return false;
    }
    long layers[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const std::string& text = args.operands[1 + i];
        // These bounds make the casts to int below lossless; whether such a layer exists is not
        // checked here.
        if (!ParseInteger(text, -1000000, 1000000, layers[i])) {
            std::fprintf(stderr, "layer-move: '%s' is not a layer number\n", text.c_str());
            return false;
        }
    }
    const bool moved = engine::MoveLayerContentsCommand(mode, static_cast<int>(layers[0]),
                                                        static_cast<int>(layers[1]));
    if (moved) std::fprintf(stderr, "status: %s\n", context.shell.StatusPane().c_str());
    return moved;
}

bool RunUndo(const StepArgs&, StepContext& context) {
    if (!engine::CanUndo()) {
        std::fprintf(stderr, "undo: nothing to undo\n");
        return false;
    }
    engine::UndoLastStep();
    std::fprintf(stderr, "status: %s\n", context.shell.StatusPane().c_str());
    return true;
}

}  // namespace cli
