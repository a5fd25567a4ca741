// A clean job and reader state for the loading suites, a recording shell, a
// temporary folder for the files to load, and helpers that read the elements
// of a layer back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/apertures/aperture_service.h"
#include "engine/apertures/aperture_table.h"
#include "engine/apertures/transcoding.h"
#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/geometry/transform.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_operations.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "engine/job/rectangle_fill.h"
#include "engine/job/staging_banks.h"
#include "engine/job/step_repeat.h"
#include "engine/job/undo.h"
#include "engine/polygons/polygon.h"
#include "formats/channel/block_scanner.h"
#include "formats/channel/coded_channel.h"
#include "formats/gerber/block_reader.h"
#include "formats/gerber/number_format.h"
#include "formats/gerber/parameters.h"
#include "formats/load_driver.h"
#include "formats/loader_callbacks.h"
#include "formats/reader_abort.h"
#include "formats/reader_hooks.h"
#include "formats/startup.h"
#include "platform/core/paths.h"
#include "tests/platform/temp_folder.h"
#include "tests/support/job_builder.h"
#include "tests/support/recording_shell.h"

namespace loadtest {

using namespace engine;
using namespace formats;

struct LayerContents {
    std::vector<Point> pads;
    std::vector<Segment> traces;
    std::vector<ArcRecord> arcs;
    std::vector<const Polygon*> polygons;
    std::vector<int> padSlots;
    std::vector<int> traceSlots;
    std::vector<int> arcSlots;

    std::size_t Count() const {
        return pads.size() + traces.size() + arcs.size() + polygons.size();
    }
};

// The elements of a layer in a bank, oldest first (step-and-repeat blocks are
// descended once).
inline void CollectBlocks(const ElementBlock* list, LayerContents& out) {
    std::vector<const ElementBlock*> blocks;
    for (const ElementBlock* b = list; b != nullptr; b = b->next) blocks.push_back(b);
    std::reverse(blocks.begin(), blocks.end());
    for (const ElementBlock* b : blocks) {
        switch (b->kind) {
            case kPadKind: {
                std::vector<Point> pads;
                for (auto* n = b->First<PadNode>(); n != nullptr; n = n->next)
                    pads.push_back({n->x, n->y});
                out.pads.insert(out.pads.end(), pads.rbegin(), pads.rend());
                out.padSlots.insert(out.padSlots.end(), pads.size(), b->aperture);
                break;
            }
            case kTraceKind: {
                std::vector<Segment> traces;
                for (auto* n = b->First<TraceNode>(); n != nullptr; n = n->next)
                    traces.push_back(n->segment);
                out.traces.insert(out.traces.end(), traces.rbegin(), traces.rend());
                out.traceSlots.insert(out.traceSlots.end(), traces.size(), b->aperture);
                break;
            }
            case kArcKind: {
                std::vector<ArcRecord> arcs;
                for (auto* n = b->First<ArcNode>(); n != nullptr; n = n->next)
                    arcs.push_back(n->arc);
                out.arcs.insert(out.arcs.end(), arcs.rbegin(), arcs.rend());
                out.arcSlots.insert(out.arcSlots.end(), arcs.size(), b->aperture);
                break;
            }
            case kPolygonKind: {
                std::vector<const Polygon*> polygons;
                for (auto* n = b->First<Polygon>(); n != nullptr; n = n->next)
                    polygons.push_back(n);
                out.polygons.insert(out.polygons.end(), polygons.rbegin(), polygons.rend());
                break;
            }
            case kStepRepeatKind:
                CollectBlocks(b->Repeat()->nested, out);
                break;
            default:
                break;
        }
    }
}

inline LayerContents Contents(int layer, int bank = kUnselectedBank) {
    LayerContents out;
    CollectBlocks(gBanks[bank][layer], out);
    return out;
}

class LoadTest : public ::testing::Test, protected testsupport::JobBuilder {
  protected:
    void SetUp() override {
        shell = std::make_unique<testsupport::RecordingShell>();
        ASSERT_TRUE(StartModules());
        ResetModules();
    }
    void TearDown() override {
        ResetModules();
        shell.reset();
    }

    // The start-up of the hooks the suite needs and the reset of the libraries
    // it runs: the formats and the engine; the painting suites reset the
    // display too.
    virtual bool StartModules() { return StartFormats(); }
    virtual void ResetModules() { ResetFormatsModules(); }

    // RS-274-D input: the program's input format; the apertures come from
    // the job builder.
    static void UseFormat(uint8_t flags, uint8_t integerDigits, uint8_t decimalDigits) {
        StoreProgramGerberFormat(NumberFormat{flags, integerDigits, decimalDigits});
    }
    // Format 2.4 inch, leading zeros omitted, absolute (one file unit is 100
    // internal units), and the test apertures D10 and D11.
    static void UseTestFormatAndApertures() {
        UseFormat(kLeadingZerosOmitted | kAbsoluteFormat, 2, 4);
        DefineTestApertures();
    }
    static int SlotOf(int dcode) { return DCodeSlotIndex(dcode); }

    std::string Write(const std::string& name, const std::string& text) {
        return folder.Write(name, text);
    }

    // Loads one file through the import driver, as the import command does.
    bool LoadPath(const std::string& path) {
        gLayerTable[0].name = path;
        return LoadFilesIntoLayers(0, 0);
    }
    bool Load(const std::string& text, const std::string& name = "board.gbr") {
        return LoadPath(Write(name, text));
    }

    // Every box and question shown (status texts left out).
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& shown : shell->Shown()) {
            if (shown.kind != testsupport::TextKind::Status) out.push_back(shown.text);
        }
        return out;
    }

    std::unique_ptr<testsupport::RecordingShell> shell;
    testsupport::TempFolder folder;
};

inline bool SameSegments(std::vector<Segment> a, std::vector<Segment> b) {
    auto less = [](const Segment& p, const Segment& q) {
        return std::tie(p.x1, p.y1, p.x2, p.y2) < std::tie(q.x1, q.y1, q.x2, q.y2);
    };
    std::sort(a.begin(), a.end(), less);
    std::sort(b.begin(), b.end(), less);
    return a == b;
}

}  // namespace loadtest
