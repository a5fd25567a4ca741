// Closed rings of integer points with straight edges, organised as a tree of
// boundaries, holes and islands. The fill engine, the polygon search and
// custom-aperture polygon growth work on this form.
//
// The last vertex implicitly connects back to the first. A node's block has
// room for n vertices plus two guard slots on each side; CloseRing copies the
// last two vertices in front and the first two behind, so neighbours of any
// vertex (one before, two after) are at fixed offsets.
//
// Offset sign rule: a positive distance moves the ring of a boundary into its
// filled area (boundaries shrink) and grows holes; a negative one does the
// opposite. (The outlines of polygon elements grow for a positive distance.)
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"

namespace engine {

struct PolygonNode {
    PolygonNode* next = nullptr;        // next sibling
    PolygonNode* firstChild = nullptr;  // holes of a boundary, islands of a hole
    Point* vertices = nullptr;          // the first vertex, inside block
    uint32_t vertexCount = 0;
    int32_t id = 0;                  // D code of the F aperture that drew the outline
    Segment box;                     // box of the vertices
    uint8_t boundary = 0;            // 1 boundaries and islands, 0 holes
    uint8_t orientation = 0;         // 1 clockwise at its rightmost vertex
    uint8_t convex = 0;              // every turn that is not straight has the orientation
    std::unique_ptr<Point[]> block;  // vertexCount + 4 points (or more)

    PolygonNode() = default;
    PolygonNode(const PolygonNode&) = delete;
    PolygonNode& operator=(const PolygonNode&) = delete;

    // A new block holding the points, the ring closed and its box computed;
    // false (the points still stored) below 3 points.
    bool SetVertices(const Point* points, uint32_t n);
    // Vertex i, i from -2 to vertexCount + 1 (the guards).
    Point& At(int64_t i) { return vertices[i]; }
    const Point& At(int64_t i) const { return vertices[i]; }

    // False below 3 vertices; else fills the guard points.
    bool CloseRing();
    // Drops redundant vertices (mode 0: closer than 301 units in both axes or
    // collinear; mode 1 also cuts off small loops; mode 2 only exact repeats),
    // then recomputes the box, the orientation and the convexity. False below
    // 3 vertices.
    bool Normalize(int mode);
    // Orientation flag toggled, vertex order reversed, ring closed again.
    void Reverse();
    // gPointTransform on every vertex, then Normalize mode 0.
    void ApplyPointTransform();
    // The turn at vertex i is clockwise.
    bool TurnAt(int64_t i) const;
    void RecomputeBox();
    // 2 at a vertex, 1 inside or on an edge, 0 outside.
    int ContainsPoint(int32_t x, int32_t y) const;
    // This node in outer: 0 not inside (or the same node), 1 inside, 2 every
    // vertex of this one is a vertex of outer with as many vertices.
    int InPolygon(const PolygonNode& outer, bool flag) const;
    // The ring offset by distance (sign rule above), with mitred corners and
    // corners that meet at less than 88 degrees clipped when the offset moves
    // out of them; edges that the offset turns over are repaired by deleting
    // vertices. On success the node owns the new ring (which runs the other
    // way round; its orientation is recomputed); false leaves the node as it
    // was (the ring collapsed, or a point left the coordinate range).
    bool Offset(int32_t distance);
};

// The list of polygon nodes that the fill engine and the polygon search build.
extern PolygonNode* gPolygonList;

using PolygonNodeFn = std::function<void(PolygonNode* node)>;

// Every node of gPolygonList, children before their parent, siblings in
// order; fn may free the node it is given.
void ForEachPolygon(const PolygonNodeFn& fn);
// The node's subtree, children first, then the node.
void ApplyToNodeTree(PolygonNode* node, const PolygonNodeFn& fn);
// The node, then each direct child.
void ApplyToNodeAndHoles(PolygonNode* node, const PolygonNodeFn& fn);
// Outer boundaries and islands: every top-level node, then every grandchild,
// recursing down by two levels at a time.
void ForEachPolygonDeep(const PolygonNodeFn& fn);
// Calls fn on each vertex in ring order, or in reverse with backwards.
void ForEachVertex(PolygonNode* node, const std::function<void(Point& vertex)>& fn, bool backwards);

// The ends of each segment lie on different sides of the other's line (exact;
// a touching end does not cross).
bool SegmentsProperlyCross(const Segment& a, const Segment& b);
// Whether p falls inside the segment's extent along x (closed interval), or
// along y when the segment is vertical.
bool PointInSegmentRange(const Point& p, const Segment& s);

// Frees a list of nodes with their subtrees and blocks.
void FreePolygonList(PolygonNode* list);
// Frees gPolygonList.
void ResetPolygonNodeState();

}  // namespace engine
