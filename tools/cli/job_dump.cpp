/*
 * Prints the job held in the engine's global tables as lines of text in a fixed order, so that two
 * dumps can be compared line by line. DumpJobLines writes the units, layers, apertures and tools,
 * then sends both element banks of each layer through DumpBlockList, and ends with the message
 * lines it was given. DumpBlockList follows the chain of blocks, calls itself for the content of a
 * step-and-repeat block, and passes each node of the other blocks to DumpNode.
 */
#include "tools/cli/job_dump.h"

#include "engine/apertures/aperture_table.h"
#include "engine/apertures/tool_table.h"
#include "engine/core/units.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "engine/job/step_repeat.h"

namespace cli {

namespace {

using engine::ElementBlock;

// The check keeps a number that is no aperture slot from indexing the table; such elements are
// printed with D0.
int DCodeOfSlot(int slot) {
    return engine::IsApertureSlot(slot) ? engine::gApertureSlots[slot].dcode : 0;
}

// The node carries no type here: the block's kind decides the cast, so the node must come from
// that same block. The aperture also belongs to the block, so its nodes share one D code.
void DumpNode(std::FILE* out, int layer, const ElementBlock& block, const void* node,
              const char* tail) {
    const int dcode = DCodeOfSlot(block.aperture);
    switch (block.kind) {
        case engine::kPadKind: {
            const auto* pad = static_cast<const engine::PadNode*>(node);
            std::fprintf(out, "pad %d D%d %d %d%s\n", layer, dcode, pad->x, pad->y, tail);
            break;
        }
        case engine::kTraceKind: {
            const engine::Segment& s = static_cast<const engine::TraceNode*>(node)->segment;
            std::fprintf(out, "trace %d D%d %d %d %d %d%s\n", layer, dcode, s.x1, s.y1, s.x2, s.y2,
                         tail);
            break;
        }
        case engine::kArcKind: {
            const engine::ArcRecord& a = static_cast<const engine::ArcNode*>(node)->arc;
            // Start and end are stored relative to the centre and printed as absolute points. The
            // sums are made in 64 bits because they can leave the 32-bit range: 2000000000 +
            // 500000000 is 2500000000, above the limit of 2147483647.
            const int64_t cx = a.centre.x;
            const int64_t cy = a.centre.y;
            std::fprintf(
                out, "arc %d D%d %lld %lld %lld %lld %lld %lld%s\n", layer, dcode,
                static_cast<long long>(cx), static_cast<long long>(cy),
                static_cast<long long>(cx + a.start.x), static_cast<long long>(cy + a.start.y),
                static_cast<long long>(cx + a.end.x), static_cast<long long>(cy + a.end.y), tail);
            break;
        }
        case engine::kPolygonKind: {
            const auto* polygon = static_cast<const engine::Polygon*>(node);
            uint64_t vertices = 0;
            for (const engine::Outline* o = polygon->first; o != nullptr; o = o->next)
                vertices += o->VertexCount();
            // Stands in for a polygon without bounds, whose box is then printed as four zeros.
            const engine::Segment none{};
            const engine::Segment& box = polygon->Bounds() ? *polygon->Bounds() : none;
            std::fprintf(out, "polygon %d outlines %u vertices %llu box %d %d %d %d%s\n", layer,
                         polygon->OutlineCount(), static_cast<unsigned long long>(vertices), box.x1,
                         box.y1, box.x2, box.y2, tail);
            break;
        }
        default:
            break;
    }
}

void DumpBlockList(std::FILE* out, int layer, const ElementBlock* list, const char* tail) {
    for (const ElementBlock* block = list; block != nullptr; block = block->next) {
        if (block->IsStepRepeat()) {
            const engine::StepRepeatBlock* repeat = block->Repeat();
            // Skipped before its first line is written, so a repeat line is not left without its
            // end line.
            if (repeat == nullptr) continue;
            const engine::StepRepeatLevel& level = repeat->level;
            std::fprintf(out, "repeat %d %u %u %d %d%s\n", layer, level.countX, level.countY,
                         level.stepX, level.stepY, tail);
            // The nested elements are printed once and not multiplied: a repeat of 3 by 2 gives
            // one line with the counts and a single copy of its content, not six. The tail is
            // handed down, so elements inside a selected repeat also end in " sel".
            DumpBlockList(out, layer, repeat->nested, tail);
            std::fprintf(out, "repeat %d end\n", layer);
            continue;
        }
        for (const void* node = block->first; node != nullptr;
             node = engine::NextNode(block->kind, node)) {
            DumpNode(out, layer, *block, node, tail);
        }
    }
}

}  // namespace

std::string QuoteText(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for
        // control bytes. As unsigned values they are copied unchanged, which leaves UTF-8 text
        // readable.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            // Room for the backslash, the x, two hex digits and the closing zero: a tab becomes
            // \x09.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    quoted += '"';
    return quoted;
}

void DumpJob(std::FILE* out, const std::vector<std::string>& messages) {
    std::vector<std::string> lines;
    for (const std::string& message : messages) lines.push_back("message " + QuoteText(message));
    DumpJobLines(out, lines);
}

void DumpJobLines(std::FILE* out, const std::vector<std::string>& lines) {
    std::fprintf(out, "units %s\n", engine::UnitName());
    // Starts at 1 because entry 0 is no layer of the job; the load step uses it to pass the name
    // of a single file.
    for (int layer = 1; layer <= engine::kHighestLayerNumber; ++layer) {
        const engine::LayerRecord& record = engine::gLayerTable[layer];
        if (record.name.empty() && !engine::LayerHasElements(layer)) continue;
        std::fprintf(out, "layer %d name %s color %d flags 0x%02X board %d type %s\n", layer,
                     QuoteText(record.RelativeName()).c_str(), record.colour, record.flags,
                     record.boardLayer, engine::LayerTypeCodeOf(layer));
    }
    engine::DCodeIterator it = engine::DCodeIterator::StartAt(0);
    // Next has to be called before current is read, for the first aperture as well.
    while (it.Next()) {
        const engine::ApertureShape& shape = it.current->shape;
        std::fprintf(out, "aperture D%d %c %d %d\n", it.current->dcode,
                     engine::ShapeLetterOf(shape.type), shape.sizeX, shape.sizeY);
    }
    // Tools are numbered from 1 and the last one is included, so the tool arrays are indexed up to
    // kToolCount itself.
    for (int tool = 1; tool <= engine::kToolCount; ++tool) {
        if (engine::ToolApertureChains[tool] == nullptr) continue;
        std::fprintf(out, "tool T%d %u %d\n", tool, engine::ToolSizes[tool],
                     engine::ToolTypes[tool]);
    }
    for (int layer = 1; layer <= engine::kHighestLayerNumber; ++layer) {
        // The bank an element is in is what makes it selected, and the tail is the only trace of
        // that in the output.
        DumpBlockList(out, layer, engine::gBanks[engine::kUnselectedBank][layer], "");
        DumpBlockList(out, layer, engine::gBanks[engine::kSelectedBank][layer], " sel");
    }
    for (const std::string& line : lines) std::fprintf(out, "%s\n", line.c_str());
}

}  // namespace cli
