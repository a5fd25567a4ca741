// A layer large enough for the block grids, painted zoomed in: after each kind
// of change to its elements (and after undoing one) the next paint gives the
// picture a walk that tests every node gives, and the change shows; and so
// does the paint after it, which builds the grids again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "display/drawing_lock.h"
#include "display/paint_threads.h"
#include "display/span_writers.h"
#include "display/view_dc.h"
#include "display/zoom.h"
#include "engine/job/block_index.h"
#include "engine/job/block_lists.h"
#include "engine/job/element_database.h"
#include "engine/job/element_edits.h"
#include "engine/job/undo.h"
#include "tests/display/paint_fixture.h"

namespace {

using namespace painttest;

// Pads, traces and arcs at repeatable places over a 2 x 2 inch board.
std::string LargeBoard() {
    std::string text = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\n%ADD11C,0.0300*%\nG01*\n";
    // A fixed seed and a generator of its own make the sequence the same on each run, so a
    // differing picture can be reproduced.
    std::uint64_t state = 4815;
    const auto next = [&state](int range) {
        // The product is meant to wrap around at 64 bits, which is well defined for unsigned
        // numbers.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // Takes the high bits, since the low ones of such a generator repeat after short periods.
        // The 31 bits left fit an int, and range must be above zero.
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(range));
    };
    const auto xy = [](int x, int y) { return "X" + std::to_string(x) + "Y" + std::to_string(y); };
    text += "D10*\n";
    for (int i = 0; i < 800; ++i) {
        const int x = next(20000), y = next(20000);
        // Coordinates have four decimals, so 20000 is 2 inches and each trace runs at most 0.03
        // inch along either axis. Short traces keep most of them wholly inside or outside a zoomed
        // window.
        text += xy(x, y) + "D02*\n" + xy(x + next(600) - 300, y + next(600) - 300) + "D01*\n";
    }
    text += "G75*\nD10*\n";
    for (int i = 0; i < 300; ++i) {
        const int x = next(20000), y = next(20000), r = 50 + next(300);
        // A quarter circle counter-clockwise from the right of (x, y) to the top: the centre
        // offset I-r leads from the start (x + r, y) back to (x, y). G01 follows each arc so that
        // later D01 moves are straight again.
        text +=
            xy(x + r, y) + "D02*\nG03" + xy(x, y + r) + "I-" + std::to_string(r) + "J0D01*\nG01*\n";
    }
    text += "D11*\n";
    for (int i = 0; i < 900; ++i) text += xy(next(20000), next(20000)) + "D03*\n";
    return text + "M02*\n";
}

class BlockIndexPaintTest : public PaintTest {
  protected:
    // The thread count outlives the fixture, so the one a test has set is taken back here.
    void TearDown() override {
        SetPaintThreadCount(0);
        PaintTest::TearDown();
    }

    // The layer painted 6x zoomed in on the board's centre, on threads.
    platform::Surface PaintZoomed() {
        // Set on each call because PaintWalkingEveryNode leaves the count at one.
        SetPaintThreadCount(kMaxPaintThreads);
        Paint();
        return *surface;
    }

    // The picture painted twice, so that the second paint has the grids.
    platform::Surface PaintWithGrids() {
        PaintZoomed();
        const platform::Surface picture = PaintZoomed();
        // Without this check a paint that never built a grid would pass the comparisons as well.
        EXPECT_GT(CurrentBlockIndexCount(), 0u);
        return picture;
    }

    // The picture painted on this thread with the grids stale, so that every
    // node of every block is tested against the window.
    platform::Surface PaintWalkingEveryNode() {
        // Gives the reference picture. It makes the grids stale and then paints the layers by
        // direct calls instead of Paint(); the zero count at the end shows that no grid came into
        // being on the way.
        SetPaintThreadCount(1);
        NoteElementEdit();
        {
            // The inner scope ends the lock before the count and the picture are read.
            DrawingLock lock;
            BeginViewPaint(dc.get(), true);
            UseLayerMaskSpans();
            PaintAllLayers();
            gViewDC = nullptr;
        }
        EXPECT_EQ(CurrentBlockIndexCount(), 0u);
        return *surface;
    }

    // The first block of a kind on layer 1 of the unselected bank, or null. Callers use the result
    // unchecked, relying on LargeBoard having pads and traces.
    static ElementBlock* Block(std::uint8_t kind) {
        for (ElementBlock* b = gBanks[kUnselectedBank][1]; b; b = b->next)
            if (b->kind == kind) return b;
        return nullptr;
    }

    // The pads of the block that lie in the visible window.
    static std::vector<PadNode*> VisiblePads() {
        // Collected as a list before any edit, so that deleting a pad does not disturb the walk
        // along next. A pad belongs to it by its centre; one that only reaches into the window
        // with its edge does not.
        std::vector<PadNode*> pads;
        for (PadNode* p = Block(kPadKind)->First<PadNode>(); p; p = p->next)
            if (gVisibleWindow.ContainsPoint({p->x, p->y})) pads.push_back(p);
        return pads;
    }

    // Describes a pad to the edit functions: layer, kind and aperture are filled in from the
    // block, the rest is loaded from the node.
    static ElementRegister PadRegister(const PadNode* pad) {
        ElementRegister reg;
        reg.layer = 1;
        reg.kind = kPadKind;
        reg.aperture = Block(kPadKind)->aperture;
        LoadElementFromNode(reg, pad);
        return reg;
    }
};

TEST_F(BlockIndexPaintTest, AfterEveryChangeThePictureIsTheOneOfAWalkOfEveryNode) {
    // The edits run later, after the board is loaded and zoomed, so they look up blocks, window
    // and centre at that time.
    const std::vector<std::pair<std::string, std::function<void()>>> edits = {
        {"move every element",
         [] {
             gTranslation = Point{400, -300};
             TranslateBlockList(gBanks[kUnselectedBank][1]);
         }},
        {"move pads from elsewhere into the window in place",
         [] {
             int moved = 0;
             for (PadNode* pad = Block(kPadKind)->First<PadNode>(); pad && moved < 30;
                  pad = pad->next) {
                 // Pads already in view are passed over without using up one of the 30 places.
                 if (gVisibleWindow.ContainsPoint({pad->x, pad->y})) continue;
                 ElementRegister reg = PadRegister(pad);
                 // Places the pads in a row through the centre, 40 apart, from -600 for the first
                 // to +560 for the thirtieth.
                 const std::int32_t x = gViewCentre.x - 600 + 40 * moved++;
                 reg.segment = Segment{x, gViewCentre.y, x, gViewCentre.y};
                 WriteElementToNode(pad, reg);
             }
         }},
        {"delete the visible pads",
         [] {
             for (PadNode* pad : VisiblePads()) {
                 ElementRegister reg = PadRegister(pad);
                 EXPECT_TRUE(DeleteElement(reg, kUnselectedBank, false));
             }
         }},
        {"add pads",
         [] {
             SelectInsertionBlock(1, kPadKind, Block(kPadKind)->aperture);
             for (int i = 0; i < 20; ++i)
                 AddPadNode(Point{gViewCentre.x + 300 * i, gViewCentre.y - 200 * i});
         }},
        {"move the traces into the selection",
         [] {
             ElementBlock* traces = Block(kTraceKind);
             // Unlinked before its next pointer is changed, as the block can stand in only one
             // list. A failed ASSERT leaves just this lambda, not the test.
             ASSERT_TRUE(UnlinkBlockFromList(&gBanks[kUnselectedBank][1], traces));
             traces->next = gBanks[kSelectedBank][1];
             gBanks[kSelectedBank][1] = traces;
             RescanAllHighestLayers();
         }},
    };
    for (const auto& [name, edit] : edits) {
        // Each edit starts from a newly loaded board, so the changes do not add up.
        ResetModules();
        ASSERT_TRUE(Load(LargeBoard())) << name;
        SetUpPicture(500, 400, 100.0);
        ZoomToShowAll();
        SetZoomAndCentre(gZoom * 6.0, gViewCentre.x, gViewCentre.y);
        // The grids must be current when the edit runs; only then does an edit that fails to make
        // them stale show up as a wrong picture.
        const platform::Surface before = PaintWithGrids();
        ASSERT_GT(InkCount(), 1000) << name;
        edit();
        // The paint right after the change, then one with grids built anew.
        const platform::Surface after = PaintZoomed();
        const platform::Surface again = PaintWithGrids();
        // Has to come last: it marks the grids stale itself, which would hide an edit that had not
        // done so.
        const platform::Surface plain = PaintWalkingEveryNode();
        // Shows that the edit is visible in the window; otherwise the two comparisons below would
        // prove nothing about it.
        EXPECT_FALSE(after.Pixels() == before.Pixels()) << name;
        EXPECT_TRUE(after.Pixels() == plain.Pixels()) << name;
        EXPECT_TRUE(again.Pixels() == plain.Pixels()) << name;
    }
}

TEST_F(BlockIndexPaintTest, UndoingADeletionGivesThePictureOfAWalkOfEveryNode) {
    ASSERT_TRUE(Load(LargeBoard()));
    SetUpPicture(500, 400, 100.0);
    ZoomToShowAll();
    SetZoomAndCentre(gZoom * 6.0, gViewCentre.x, gViewCentre.y);
    const platform::Surface before = PaintWithGrids();
    const std::vector<PadNode*> pads = VisiblePads();
    ASSERT_GT(pads.size(), 5u);
    // The bracket joins all the deletions into one step, so that the single UndoLastStep below
    // brings every pad back.
    BracketUndoStep(true);
    for (PadNode* pad : pads) EXPECT_TRUE(DeleteElementUndoable(PadRegister(pad)));
    BracketUndoStep(false);
    const platform::Surface deleted = PaintZoomed();
    EXPECT_FALSE(deleted.Pixels() == before.Pixels());
    EXPECT_TRUE(PaintWithGrids().Pixels() == deleted.Pixels());
    UndoLastStep();
    const platform::Surface undone = PaintZoomed();
    const platform::Surface undoneWithGrids = PaintWithGrids();
    const platform::Surface plain = PaintWalkingEveryNode();
    // An undo without effect would still match the plain walk, so the picture must also differ
    // from the one after the deletion.
    EXPECT_FALSE(undone.Pixels() == deleted.Pixels());
    EXPECT_TRUE(undone.Pixels() == plain.Pixels());
    EXPECT_TRUE(undoneWithGrids.Pixels() == plain.Pixels());
}

TEST_F(BlockIndexPaintTest, GridsGiveThePictureOfAWalkOfEveryNode) {
    ASSERT_TRUE(Load(LargeBoard()));
    for (const double zoom : {1.0, 3.0, 6.0, 20.0}) {
        SetUpPicture(800, 600, 100.0);
        ZoomToShowAll();
        if (zoom != 1.0) SetZoomAndCentre(gZoom * zoom, gViewCentre.x + 3000, gViewCentre.y - 2000);
        // No edit is tested here, so the reference can come first; it leaves the grids stale and
        // the next paint has to build them.
        const platform::Surface plain = PaintWalkingEveryNode();
        ASSERT_GT(InkCount(), 1000) << zoom;
        EXPECT_TRUE(PaintWithGrids().Pixels() == plain.Pixels()) << zoom;
        // PaintWithGrids has set the highest thread count; the bands are painted on one thread.
        SetPaintThreadCount(1);
        // One row at a time, an uneven split (37 rows leave a last band of 8), and the full height
        // of 600 as a single band.
        for (const std::int32_t rows : {1, 37, 600}) {
            EXPECT_TRUE(PaintInBands(rows).Pixels() == plain.Pixels()) << zoom << ", " << rows;
            EXPECT_GT(CurrentBlockIndexCount(), 0u);
        }
    }
}

}  // namespace
