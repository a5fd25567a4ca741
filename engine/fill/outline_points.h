// The point collector through which outlines become polygon nodes, and the
// polygon list (gPolygonList, polygon_node.h) that the polygon search, the
// HPGL reader and the fill engine build.
//
// gOutlinePoints always holds two guard points (0x7FFFFFFF, 0x7FFFFFFF)
// before the vertices being collected; AddOutlineGuardPoints appends two more
// after them. New nodes are pushed at the head of gPolygonList.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/geometry/point.h"
#include "engine/geometry/polygon_node.h"

namespace engine {

extern std::vector<Point> gOutlinePoints;
// Set when PushOutline stored a node since the last SelectTracingMode.
extern bool gPolygonFound;

// restart: empty gOutlinePoints first. Appends two guard points and returns
// the number of vertices between the guard pairs (size - 4).
uint32_t AddOutlineGuardPoints(bool restart);
// With at least 3 vertices collected the node gets its own block with the
// vertices and its ring is closed; the collector is emptied in any case.
// False below 3 vertices.
bool BuildPolygonNode(PolygonNode& out);
// BuildPolygonNode into a new node (boundary flag 1, the id) pushed at the
// head of gPolygonList; marks that a polygon was found.
bool PushOutline(int32_t id);
// The HPGL reader's end of one polygon: PushOutline(0), then a fresh
// collector with its leading guard points.
void FinishOutline();
// Frees every node of gPolygonList (children first); the list is empty.
void FreePolygonList();
// Size Y of the node's polygon-outline aperture (its id is the D code); 0
// when the id is 0 or names no outline aperture.
int NodePolarity(const PolygonNode& node);

// Collector emptied (with its leading guards), list freed, flag cleared.
void ResetOutlinePointsState();

}  // namespace engine
