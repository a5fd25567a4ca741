/*
 * Computes the rectangles of a dialog's layout tree in two passes that share one set of size
 * rules. NaturalSize works upwards, adding up children, gaps and margins; Placer then works
 * downwards, giving children their position and size and reporting controls through the callback.
 * The arithmetic stays in dialog units, and pixels appear only in the rectangles and the client
 * size handed out. The insets Placer uses inside a group box must match those NaturalSize adds, or
 * the children no longer fit their box.
 */
#include "platform/ui/layout.h"

#include <algorithm>
#include <vector>

namespace ui {

namespace {

constexpr int kGap = 4;     // between the children of a container
constexpr int kMargin = 7;  // around the dialog and inside a group box
// Takes the place of kMargin at the top of a group box, so a group adds 11 + 7 = 18 units to the
// height of its content.
constexpr int kGroupTop = 11;

// Measures up to the first newline at 4 units per character. A '&' before another character takes
// no width, so "&Open" gives 16; of the pair in "a&&b" one counts, which gives 12.
int TextWidth(const std::string& text) {
    int chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] != '&') continue;
        if (text[i] == '\n') break;
        ++chars;
    }
    return 4 * chars;
}

int Lines(const std::string& text) {
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// These kinds fill the cross extent of their line, or their whole table cell, so that their own
// children have that room to align in.
bool IsContainer(NodeKind kind) {
    return kind == NodeKind::Row || kind == NodeKind::Column || kind == NodeKind::Table ||
           kind == NodeKind::Group;
}

// Containers reach the default and get zero here; NaturalSize replaces that with a size worked out
// from their children.
Size OwnSize(const LayoutNode& node) {
    switch (node.kind) {
        case NodeKind::Static:
            return {std::max(4, TextWidth(node.text)), 8 * Lines(node.text)};
        case NodeKind::Edit:
            return node.multiline ? Size{100, 40} : Size{50, 14};
        case NodeKind::Button:
            // "Cancel" needs 6 * 4 + 10 = 34 and is raised to 50; a caption of 12 characters gets
            // 58.
            return {std::max(50, TextWidth(node.text) + 10), 14};
        case NodeKind::Check:
        case NodeKind::Radio:
            return {TextWidth(node.text) + 12, 10};
        case NodeKind::Combo:
            return node.combo == ComboStyle::Simple ? Size{60, 60} : Size{60, 14};
        case NodeKind::List:
            return {80, 60};
        case NodeKind::ListView:
        case NodeKind::Grid:
            return {150, 80};
        case NodeKind::Picture:
            return {20, 20};
        case NodeKind::Space:
            return {node.width > 0 ? node.width : kGap, node.height > 0 ? node.height : kGap};
        default:
            return {0, 0};
    }
}

// Widths of a table's columns and heights of its rows.
void TableTracks(const LayoutNode& node, std::vector<int>& widths, std::vector<int>& heights) {
    // At least 1, because the count is used as a divisor below.
    const int columns = std::max(1, node.columns);
    const int count = static_cast<int>(node.children.size());
    widths.assign(static_cast<std::size_t>(columns), 0);
    // Rounds up so that a partly filled last row counts: 5 children in 2 columns give (5 + 1) / 2
    // = 3 rows.
    heights.assign(static_cast<std::size_t>((count + columns - 1) / columns), 0);
    for (int i = 0; i < count; ++i) {
        const Size size = NaturalSize(node.children[static_cast<std::size_t>(i)]);
        // Children fill the table row by row: with 2 columns, child 3 lands in column 1 of row 1.
        // Each track grows to its largest child.
        auto& w = widths[static_cast<std::size_t>(i % columns)];
        auto& h = heights[static_cast<std::size_t>(i / columns)];
        w = std::max(w, size.width);
        h = std::max(h, size.height);
    }
}

// Adds a gap between neighbouring tracks: 10, 20 and 30 give 60 + 2 * 4 = 68. The max keeps an
// empty list at 0 instead of -4.
int Sum(const std::vector<int>& values) {
    int total = 0;
    for (int v : values) total += v;
    return total + kGap * std::max(0, static_cast<int>(values.size()) - 1);
}

// Holds the callback by reference, so a Placer must not outlive the function object it was given.
struct Placer {
    const std::function<void(const LayoutNode&, const Rect&)>& place;

    // x, y, w, h in dialog units.
    void Place(const LayoutNode& node, int x, int y, int w, int h) {
        // Runs before the switch descends into the children, which is what gives the callback
        // template order.
        if (IsControlNode(node.kind)) {
            place(node, Rect{DialogUnitsToPixelsX(x), DialogUnitsToPixelsY(y),
                             DialogUnitsToPixelsX(w), DialogUnitsToPixelsY(h)});
        }
        switch (node.kind) {
            case NodeKind::Row:
                PlaceLine(node, x, y, w, h, true);
                break;
            case NodeKind::Column:
                PlaceLine(node, x, y, w, h, false);
                break;
            case NodeKind::Group:
                // A group box's lines form a column inside it.
                PlaceLineOf(node.children, node.align, x + kMargin, y + kGroupTop, w - 2 * kMargin,
                            h - kGroupTop - kMargin, false);
                break;
            case NodeKind::Table:
                PlaceTable(node, x, y, w, h);
                break;
            default:
                break;
        }
    }

    void PlaceLine(const LayoutNode& node, int x, int y, int w, int h, bool horizontal) {
        PlaceLineOf(node.children, node.align, x, y, w, h, horizontal);
    }

    // Shared by rows, columns and group boxes. The first loop measures what the children need
    // along the line; the second gives out positions. Spare space goes to the stretching children
    // or, when there are none, to the alignment.
    void PlaceLineOf(const std::vector<LayoutNode>& children, Align align, int x, int y, int w,
                     int h, bool horizontal) {
        std::vector<Size> sizes;
        int used = 0;
        int stretchers = 0;
        for (const LayoutNode& child : children) {
            sizes.push_back(NaturalSize(child));
            used += horizontal ? sizes.back().width : sizes.back().height;
            if (child.stretch) ++stretchers;
        }
        used += kGap * std::max(0, static_cast<int>(children.size()) - 1);
        const int extent = horizontal ? w : h;
        // Never negative: children that need more than the extent keep their sizes and run past
        // its end.
        int free = std::max(0, extent - used);
        int pos = horizontal ? x : y;
        if (stretchers == 0) {
            if (align == Align::Center) pos += free / 2;
            if (align == Align::End) pos += free;
        }
        for (std::size_t i = 0; i < children.size(); ++i) {
            const LayoutNode& child = children[i];
            Size size = sizes[i];
            if (child.stretch && stretchers > 0) {
                // Dividing what is left by the stretchers still to come loses no unit to rounding:
                // 10 spare units for three children go out as 3, 3 and 4.
                const int share = free / stretchers;
                free -= share;
                --stretchers;
                (horizontal ? size.width : size.height) += share;
            }
            if (horizontal) {
                // A control keeps its height and is centred in the row: a check box 10 high in a
                // row 14 high moves down by 2.
                const int ch = IsContainer(child.kind) ? h : size.height;
                Place(child, pos, y + (h - ch) / 2, size.width, ch);
                pos += size.width + kGap;
            } else {
                int cw = size.width;
                int cx = x;
                // A stretching child takes the full width of the column as well as its share of
                // the spare height, so there is nothing left to align.
                if (IsContainer(child.kind) || child.stretch) {
                    cw = w;
                } else if (align == Align::Center) {
                    cx += (w - cw) / 2;
                } else if (align == Align::End) {
                    cx += w - cw;
                }
                Place(child, cx, pos, cw, size.height);
                pos += size.height + kGap;
            }
        }
    }

    // Columns and rows keep the natural sizes from TableTracks; room in w and h beyond them is not
    // shared out.
    void PlaceTable(const LayoutNode& node, int x, int y, int w, int h) {
        (void)w;
        (void)h;
        std::vector<int> widths;
        std::vector<int> heights;
        TableTracks(node, widths, heights);
        const int columns = static_cast<int>(widths.size());
        int rowY = y;
        for (std::size_t r = 0; r < heights.size(); ++r) {
            int colX = x;
            for (int c = 0; c < columns; ++c) {
                const std::size_t index =
                    r * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c);
                // The last row may be short; the indexes only grow along a row, so the first one
                // out of range ends it.
                if (index >= node.children.size()) break;
                const LayoutNode& child = node.children[index];
                const Size size = NaturalSize(child);
                // Stretching widens a child to its column only; in height just containers fill the
                // cell, and other children are centred in the row.
                const int cw = IsContainer(child.kind) || child.stretch
                                   ? widths[static_cast<std::size_t>(c)]
                                   : size.width;
                const int ch = IsContainer(child.kind) ? heights[r] : size.height;
                Place(child, colX, rowY + (heights[r] - ch) / 2, cw, ch);
                colX += widths[static_cast<std::size_t>(c)] + kGap;
            }
            rowY += heights[r] + kGap;
        }
    }
};

}  // namespace

// Scales by 6/4; the added 2, half the divisor, rounds to the nearest pixel for units from 0 up: 7
// gives 44 / 4 = 11.
int DialogUnitsToPixelsX(int units) { return (units * 6 + 2) / 4; }
// Scales by 13/8 with the same rounding: 14 gives 186 / 8 = 23.
int DialogUnitsToPixelsY(int units) { return (units * 13 + 4) / 8; }

Size NaturalSize(const LayoutNode& node) {
    Size size = OwnSize(node);
    switch (node.kind) {
        case NodeKind::Row:
        case NodeKind::Column:
        case NodeKind::Group: {
            const bool horizontal = node.kind == NodeKind::Row;
            int main = 0;
            int cross = 0;
            for (const LayoutNode& child : node.children) {
                const Size c = NaturalSize(child);
                main += horizontal ? c.width : c.height;
                cross = std::max(cross, horizontal ? c.height : c.width);
            }
            main += kGap * std::max(0, static_cast<int>(node.children.size()) - 1);
            size = horizontal ? Size{main, cross} : Size{cross, main};
            if (node.kind == NodeKind::Group) {
                // The title can set the width: 10 characters need 40 + 8 = 48, so content 30 wide
                // still gives a box of 48 + 14 = 62.
                size.width = std::max(size.width, TextWidth(node.text) + 8) + 2 * kMargin;
                size.height += kGroupTop + kMargin;
            }
            break;
        }
        case NodeKind::Table: {
            std::vector<int> widths;
            std::vector<int> heights;
            TableTracks(node, widths, heights);
            size = {Sum(widths), Sum(heights)};
            break;
        }
        default:
            break;
    }
    // A size set on the node replaces the computed one, for containers too; 0 leaves it computed.
    if (node.width > 0) size.width = node.width;
    if (node.height > 0) size.height = node.height;
    return size;
}

Size PlaceLayout(const LayoutNode& root,
                 const std::function<void(const LayoutNode&, const Rect&)>& place) {
    const Size natural = NaturalSize(root);
    Placer placer{place};
    placer.Place(root, kMargin, kMargin, natural.width, natural.height);
    // The margin counts on both sides: a natural size of 100 x 50 becomes 114 x 64 units, or 171 x
    // 104 pixels.
    return Size{DialogUnitsToPixelsX(natural.width + 2 * kMargin),
                DialogUnitsToPixelsY(natural.height + 2 * kMargin)};
}

}  // namespace ui
