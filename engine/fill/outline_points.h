// Collects outline points and turns them into polygon nodes on gPolygonList
// (polygon_node.h); used by the polygon search, the HPGL reader and the fill
// engine.
//
// The collected vertices are preceded by two sentinel points at INT32_MAX in
// both coordinates, and AddOutlineGuardPoints puts two more behind them. New
// nodes go to the front of gPolygonList.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/geometry/point.h"
#include "engine/geometry/polygon_node.h"

namespace engine {

extern std::vector<Point> gOutlinePoints;
// Set when PushOutline stored a node since the last SelectTracingMode.
extern bool gPolygonFound;

// Appends a pair of sentinels, to an emptied gOutlinePoints when restart, and
// returns the vertex count between the first and last pair (size - 4).
uint32_t AddOutlineGuardPoints(bool restart);
// With at least 3 vertices collected the node gets its own block with the
// vertices and its ring is closed; the collector is emptied in any case.
// False below 3 vertices.
bool BuildPolygonNode(PolygonNode& out);
// Turns the collected points into a boundary node with the given id, puts it
// first on gPolygonList and sets gPolygonFound.
bool PushOutline(int32_t id);
// The HPGL reader's end of one polygon: PushOutline(0), then a fresh
// collector with its leading guard points.
void FinishOutline();
// Frees every node of gPolygonList (children first); the list is empty.
void FreePolygonList();
// The node's id is a D code; returns that polygon-outline aperture's size Y,
// or 0 for id 0 or a D code that is not such an aperture.
int NodePolarity(const PolygonNode& node);

// Collector emptied (with its leading guards), list freed, flag cleared.
void ResetOutlinePointsState();

}  // namespace engine
