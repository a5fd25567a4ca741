/*
 * Keeps one shared point collector and turns its contents into nodes owned by gPolygonList. The
 * order is AddOutlineGuardPoints(true), the vertices, AddOutlineGuardPoints(false), then
 * PushOutline. Building a node empties the collector, leading guards included, so the next outline
 * has to begin with a restart.
 */
#include "engine/fill/outline_points.h"

#include <memory>

#include "engine/apertures/aperture_table.h"

namespace engine {

namespace {

constexpr std::size_t kOutlinePointsGrowStep = 1000;
constexpr Point kGuardPoint{kNoPoint, kNoPoint};

}  // namespace

std::vector<Point> gOutlinePoints{kGuardPoint, kGuardPoint};
bool gPolygonFound = false;

uint32_t AddOutlineGuardPoints(bool restart) {
    if (restart) {
        gOutlinePoints.clear();
        gOutlinePoints.reserve(kOutlinePointsGrowStep);
    }
    gOutlinePoints.push_back(kGuardPoint);
    gOutlinePoints.push_back(kGuardPoint);
    // Four vertices between two guard pairs give 8 - 4 = 4; straight after a restart there are
    // only two entries, hence the 0.
    return gOutlinePoints.size() >= 4 ? static_cast<uint32_t>(gOutlinePoints.size() - 4) : 0;
}

bool BuildPolygonNode(PolygonNode& out) {
    // The vertices follow the two leading guards, up to the trailing guards
    // (or the end when they were not appended yet).
    std::size_t count = 0;
    for (std::size_t i = 2; i < gOutlinePoints.size() && !(gOutlinePoints[i] == kGuardPoint); ++i)
        ++count;
    bool built = false;
    if (count >= 3)
        built = out.SetVertices(gOutlinePoints.data() + 2, static_cast<uint32_t>(count));
    gOutlinePoints.clear();
    gOutlinePoints.shrink_to_fit();
    return built;
}

bool PushOutline(int32_t id) {
    auto node = std::make_unique<PolygonNode>();
    // On failure the unique_ptr frees the node, and the list and gPolygonFound stay as they were.
    if (!BuildPolygonNode(*node)) return false;
    node->boundary = 1;
    node->id = id;
    node->next = gPolygonList;
    gPolygonList = node.release();
    gPolygonFound = true;
    return true;
}

void FinishOutline() {
    // The result is ignored: a ring that is too short is dropped and collecting starts afresh.
    PushOutline(0);
    AddOutlineGuardPoints(true);
}

void FreePolygonList() {
    FreePolygonList(gPolygonList);
    gPolygonList = nullptr;
}

int NodePolarity(const PolygonNode& node) {
    if (node.id == 0) return 0;
    const int slot = DCodeSlotIndex(node.id);
    if (!IsApertureSlot(slot)) return 0;
    const ApertureShape& shape = gApertureSlots[slot].shape;
    return shape.type == kPolygonOutlineShape ? shape.sizeY : 0;
}

void ResetOutlinePointsState() {
    gOutlinePoints.assign({kGuardPoint, kGuardPoint});
    FreePolygonList();
    gPolygonFound = false;
}

}  // namespace engine
