/*
 * Checks how Graphics turns drawing calls into calls on its destination image. Most tests draw
 * into a RecordingImage, which logs calls as text, so what is compared is the chosen operation and
 * its arguments after translation, clipping and colour selection. The logs are cleared between
 * cases where a test needs them separate. One test uses real MemoryImage pixels instead, to show
 * that a run of blits equals the same blits made singly.
 */
#include "zest/graphics/Graphics.h"

#include "RecordingImage.h"
#include "zest/graphics/MemoryImage.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <utility>

using namespace Zest;
using Calls = std::vector<std::string>;

namespace
{

// The destination is declared before the Graphics that takes its address, so it is constructed
// first and destroyed last. GoogleTest builds a new fixture for each test, so no log or state
// carries over.
struct GraphicsFixture : testing::Test
{
    RecordingImage dest{100, 100};
    Graphics g{&dest};

    // The image has a name and a size but no pixels, which is enough here because the recorder
    // logs those and the tests do not look at pixels.
    static Image MakeImage(const char* name, int w, int h)
    {
        Image image;
        image.mFilePath = name;
        image.mWidth = w;
        image.mHeight = h;
        return image;
    }
};

} // namespace

TEST_F(GraphicsFixture, StartsWithTheWholeDestinationAsClip)
{
    EXPECT_EQ(g.GetClipRect(), Rect(0, 0, 100, 100));
    EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));
    Graphics none;
    EXPECT_EQ(none.GetClipRect(), Rect(0, 0, 0, 0));
    none.FillRect(0, 0, 5, 5); // draws into the empty image: nothing happens
}

TEST_F(GraphicsFixture, FillRectTranslatesTruncatingTowardZeroAndClips)
{
    struct Case
    {
        float tx, ty;
        Rect fill;
        const char* expected;
    };
    // The second case tells truncation from rounding down: -0.7 becomes 0, not -1. In the fourth,
    // a 10 by 10 square at (95, -5) keeps columns 95 to 99 and rows 0 to 4.
    const std::vector<Case> cases = {
        {0.7f, 0.7f, {0, 0, 5, 5}, "FillRect (0,0,5,5) #ff000000 0"},
        {-0.7f, -0.7f, {0, 0, 5, 5}, "FillRect (0,0,5,5) #ff000000 0"},
        {10, 20, {0, 0, 5, 5}, "FillRect (10,20,5,5) #ff000000 0"},
        {0, 0, {95, -5, 10, 10}, "FillRect (95,0,5,5) #ff000000 0"},
        {0, 0, {200, 200, 10, 10}, "FillRect (0,0,0,0) #ff000000 0"}, // the slot is called even when empty
    };
    for (const Case& c : cases)
    {
        // A new Graphics per case starts from the full clip and has no earlier translation to add
        // to.
        Graphics local(&dest);
        local.mTransX = c.tx;
        local.mTransY = c.ty;
        dest.calls.clear();
        local.FillRect(c.fill);
        EXPECT_EQ(dest.calls, Calls{c.expected}) << c.tx;
    }
    dest.calls.clear();
    // A colour of alpha 0 stops both calls before the destination, unlike an empty rectangle,
    // which is still passed on.
    g.SetColor(Color(1, 2, 3, 0));
    g.FillRect(0, 0, 5, 5);
    g.DrawRect(0, 0, 5, 5);
    EXPECT_TRUE(dest.calls.empty());
}

TEST_F(GraphicsFixture, DrawRectInsideUsesTheSlotElseFourClippedFills)
{
    // An outline of width 10 reaches column 10, so it covers 11 by 11 pixels, and these lie wholly
    // inside the clip.
    g.DrawRect(0, 0, 10, 10);
    EXPECT_EQ(dest.calls, Calls{"DrawRect (0,0,10,10) #ff000000 0"});
    dest.calls.clear();
    // Starting at -2, the outline spans columns -2 to 8. Its top and bottom keep columns 0 to 8,
    // nine pixels, the left side vanishes into an empty fill, and the right side covers rows 1 to
    // 9, between the two horizontal edges.
    g.DrawRect(-2, 0, 10, 10);
    EXPECT_EQ(dest.calls, (Calls{"FillRect (0,0,9,1) #ff000000 0", "FillRect (0,10,9,1) #ff000000 0",
                                 "FillRect (0,0,0,0) #ff000000 0", "FillRect (8,1,1,9) #ff000000 0"}));
}

TEST(ImageBaseTest, DrawRectOfZeroSizeFillsTheCornerTwice)
{
    RecordingImage image(10, 10);
    // The qualified name bypasses the recorder's own DrawRect and runs the base version, whose
    // fills are then recorded. Top and bottom are width + 1 long and the sides height - 1, so size
    // 0 gives lengths 1 and -1, passed on without clipping.
    image.Image::DrawRect(Rect(10, 10, 0, 0), Color::White, 0);
    EXPECT_EQ(image.calls, (Calls{"FillRect (10,10,1,1) #ffffffff 0", "FillRect (10,10,1,1) #ffffffff 0",
                                  "FillRect (10,11,1,-1) #ffffffff 0", "FillRect (10,11,1,-1) #ffffffff 0"}));
}

TEST_F(GraphicsFixture, DrawLineClipsToTheClipRectangle)
{
    struct Case
    {
        int x1, y1, x2, y2;
        Calls expected;
    };
    // The clip covers columns and rows 0 to 9, so a line at x = 10 is already outside. The first
    // line runs from right to left but comes out with its left end first, cut from -10..20 to
    // 0..9.
    const std::vector<Case> cases = {
        {20, 5, -10, 5, {"DrawLine 0 5 9 5"}},
        {10, 0, 10, 9, {}}, // vertical line on the clip's right edge
        {5, -5, 5, 20, {"DrawLine 5 0 5 9"}},
        {0, 0, 20, 20, {"DrawLine 0 0 9 9"}},
        {-5, -5, -1, -1, {}},
    };
    g.IntersectClipRect(0, 0, 10, 10);
    for (const Case& c : cases)
    {
        dest.calls.clear();
        g.DrawLine(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(dest.calls, c.expected) << c.x1 << "," << c.y1;
    }
}

TEST_F(GraphicsFixture, DrawImageClipsAndMapsSubImagesToTheirParent)
{
    Image img = MakeImage("img", 32, 32);
    g.SetDrawMode(DRAWMODE_ADDITIVE);
    // Eight columns fall off the left edge, so the source starts at column 8 and keeps 24 of its
    // 32 columns.
    g.DrawImage(&img, -8, 0);
    g.DrawImage(&img, 0, 0, Rect(16, 0, 20, 20)); // reaches past the right edge: nothing
    // Only 10 columns and 5 rows remain before the edge at 100. The source corner stays at (4, 4)
    // because nothing is cut on the left or top.
    g.DrawImage(&img, 90, 95, Rect(4, 4, 20, 20));
    g.DrawImage(&img, 200, 0);

    Image parent = MakeImage("parent", 64, 64);
    Image sub;
    // A sub-image is drawn as its parent with the source moved by the sub-image's corner: (2, 2)
    // becomes (12, 22).
    sub.InitSubImage(&parent, Rect(10, 20, 16, 16));
    g.DrawImage(&sub, 0, 0);
    g.SetColor(Color(1, 2, 3, 4));
    // The colour affects images only once this is on. Until then they are drawn in opaque white,
    // whatever SetColor was given.
    g.SetColorizeImages(true);
    g.DrawImage(&sub, 5, 5, Rect(2, 2, 4, 4));
    sub.mParent = nullptr; // the test owns no link

    EXPECT_EQ(dest.calls,
              (Calls{"Blt img 0 0 (8,0,24,32) #ffffffff 1", "Blt img 90 95 (4,4,10,5) #ffffffff 1",
                     "Blt parent 0 0 (10,20,16,16) #ffffffff 1", "Blt parent 5 5 (12,22,4,4) #4010203 1"}));
}

// A run of blits is translated, clipped and mapped to the parent blit by blit, as DrawImage does,
// and reaches the destination as the same blits.
TEST_F(GraphicsFixture, DrawImagesTreatsEachBlitAsDrawImageDoes)
{
    Image img = MakeImage("img", 32, 32);
    Image parent = MakeImage("parent", 64, 64);
    Image sub;
    sub.InitSubImage(&parent, Rect(10, 20, 16, 16));
    const ImageBlit blits[] = {
        {-8, 0, Rect(0, 0, 32, 32)},  // cut on the left
        {0, 0, Rect(16, 0, 20, 20)},  // reaches past the source: nothing
        {90, 95, Rect(4, 4, 20, 20)}, // cut on the right and bottom
        {200, 0, Rect(0, 0, 32, 32)}, // outside
        {3, 4, Rect(1, 2, 5, 6)},
    };
    g.IntersectClipRect(0, 0, 95, 95);
    // Whole pixels, then a fraction on top (1.25, -0.5 in all), which truncates.
    for (const auto& [tx, ty] : {std::pair{2.0f, 1.0f}, std::pair{-0.75f, -1.5f}})
        for (Image* image : {&img, &sub})
        {
            // The translation is added for the first image only, so both images of a round are
            // drawn with the same offset.
            if (image == &img)
            {
                g.mTransX += tx;
                g.mTransY += ty;
            }
            if (image == &sub)
                g.SetColorizeImages(true);
            g.SetColor(Color(1, 2, 3, 4));
            // Blits whose source does not fit the image are left out of the single calls, while
            // the run below receives them and has to skip them itself. For the 16 by 16 sub-image
            // only the last blit fits.
            for (const ImageBlit& b : blits)
                if (b.source.mX + b.source.mWidth <= image->mWidth &&
                    b.source.mY + b.source.mHeight <= image->mHeight)
                    g.DrawImage(image, b.x, b.y, b.source);
            // The log of the single calls is saved and cleared, so that the run is recorded alone.
            const Calls one = dest.calls;
            dest.calls.clear();
            // Each round hands over a new copy, so the list in blits is the same for both images.
            ImageBlit run[std::size(blits)];
            std::copy(std::begin(blits), std::end(blits), run);
            g.DrawImages(image, run, static_cast<int>(std::size(run)));
            EXPECT_EQ(dest.calls, one);
            // Two empty logs would also be equal; this makes sure something was drawn.
            EXPECT_FALSE(one.empty());
            dest.calls.clear();
        }
    sub.mParent = nullptr; // the test owns no link
}

// Into a memory image a run lands exactly the pixels of its blits one by one: from a sub-image,
// overlapping, tinted or not, and from the destination itself (each blit reads the one before).
TEST(MemoryImageRunTest, ARunLandsThePixelsOfItsBlitsOneByOne)
{
    MemoryImage source;
    source.Create(12, 6);
    // The multiplications spread alpha and colour over many values, so a pixel read from the wrong
    // place is likely to differ.
    for (int i = 0; i < 12 * 6; ++i)
        source.GetBits()[i] =
            static_cast<uint32_t>((i * 37) % 256) << 24 | static_cast<uint32_t>(i * 2654435761u) >> 8;
    source.MarkBitsChanged();
    Image sub;
    sub.InitSubImage(&source, Rect(2, 1, 8, 5));
    // The first two blits overlap, and the third hangs over the left and bottom edges of the 10 by
    // 8 destination. No Graphics clips here, so the image has to cut it.
    const ImageBlit blits[] = {{1, 1, Rect(0, 0, 6, 4)}, {4, 2, Rect(2, 1, 6, 4)}, {-2, 5, Rect(0, 0, 8, 5)}};
    for (const Color& color : {Color(255, 255, 255), Color(200, 100, 50, 180)})
        for (const bool fromItself : {false, true})
        {
            // Two destinations with equal contents are needed, because when the source is the
            // destination the first blit already changes what the second reads.
            MemoryImage one, run;
            for (MemoryImage* image : {&one, &run})
            {
                image->Create(10, 8);
                for (int i = 0; i < 80; ++i)
                    image->GetBits()[i] = static_cast<uint32_t>(i * 3) << 24 | 0x405060u;
                image->MarkBitsChanged();
            }
            // The single blits set the expected result. Drawing from itself, the second blit reads
            // from (2, 1), inside the area the first has just written, so a run that read its
            // sources up front would differ.
            for (const ImageBlit& b : blits)
                one.Blt(fromItself ? static_cast<Image*>(&one) : &sub, b.x, b.y, b.source, color,
                        DRAWMODE_NORMAL);
            run.BltRun(fromItself ? static_cast<Image*>(&run) : &sub, blits,
                       static_cast<int>(std::size(blits)), color, DRAWMODE_NORMAL);
            for (int i = 0; i < 80; ++i)
                ASSERT_EQ(run.GetBits()[i], one.GetBits()[i])
                    << "pixel " << i << (fromItself ? ", from itself" : "") << ", alpha " << color.mAlpha;
        }
    sub.mParent = nullptr; // the test owns no link
}

TEST_F(GraphicsFixture, DrawImageMirrorTakesTheCutOffSideFromTheSourceRight)
{
    Image img = MakeImage("img", 32, 32);
    // Mirroring puts the source's right columns on the left. Losing 8 columns on the left
    // therefore drops source columns 24 to 31, and at x = 80 losing 12 on the right drops columns
    // 0 to 11.
    g.DrawImageMirror(&img, -8, 0);
    g.DrawImageMirror(&img, 80, 0);
    g.DrawImageMirror(&img, 3, 4, false);
    // Equal sizes of target and source use the plain mirror blit; the doubled size in the next
    // call needs the stretching one.
    g.DrawImageMirror(&img, Rect(0, 0, 32, 32), Rect(0, 0, 32, 32), true);
    g.DrawImageMirror(&img, Rect(0, 0, 64, 64), Rect(0, 0, 32, 32), true);
    EXPECT_EQ(
        dest.calls,
        (Calls{"BltMirror img 0 0 (0,0,24,32) #ffffffff 0", "BltMirror img 80 0 (12,0,20,32) #ffffffff 0",
               "Blt img 3 4 (0,0,32,32) #ffffffff 0", "BltMirror img 0 0 (0,0,32,32) #ffffffff 0",
               "StretchBltMirror img (0,0,64,64) (0,0,32,32)"}));
}

TEST_F(GraphicsFixture, TransformsChooseTheCheapestPath)
{
    Image img = MakeImage("img", 10, 10);
    struct Case
    {
        void (*setup)(Transform2D&);
        bool floatMode;
        const char* expected;
    };
    // The 10 by 10 image is centred on (50, 50), so its corner lands at 45, or at 40 when doubled.
    // Even a rotation by 0 takes the rotated path, and a vertical flip goes through the matrix,
    // which receives the centre instead of the corner. The float variant adds half a pixel.
    const std::vector<Case> cases = {
        {[](Transform2D&) {}, false, "Blt img 45 45 (0,0,10,10) #ffffffff 0"},
        {[](Transform2D& t) { t.RotateRad(0); }, false, "BltRotated img 45 45 (0,0,10,10) 0 5 5"},
        {[](Transform2D&) {}, true, "BltF img 45.5 45.5 (0,0,10,10) (0,0,100,100)"},
        {[](Transform2D& t) { t.Scale(-1, 1); }, false, "BltMirror img 45 45 (0,0,10,10) #ffffffff 0"},
        {[](Transform2D& t) { t.Scale(2, 2); }, false, "StretchBlt img (40,40,20,20) (0,0,10,10) 0"},
        {[](Transform2D& t) { t.Scale(2, -1); }, false, "BltMatrix img 50 50 (0,0,10,10)"},
        {[](Transform2D& t) { t.Translate(3, 4); }, false, "Blt img 48 49 (0,0,10,10) #ffffffff 0"},
    };
    for (const Case& c : cases)
    {
        Transform2D t;
        c.setup(t);
        dest.calls.clear();
        if (c.floatMode)
            g.DrawImageTransformF(&img, t, 50, 50);
        else
            g.DrawImageTransform(&img, t, 50, 50);
        EXPECT_EQ(dest.calls, Calls{c.expected});
    }
}

TEST_F(GraphicsFixture, ImageBoxTilesEdgesAndCentre)
{
    Image img = MakeImage("img", 30, 30);
    Graphics box(&dest);
    // The 30 by 30 image is cut into nine parts of 10 by 10: corners are drawn once, edges and
    // centre repeated. A box 100 by 40 leaves 80 by 20 between the corners, so 8 tiles on top, 2
    // on the left and 8 * 2 = 16 in the centre.
    box.DrawImageBox(Rect(0, 40, 100, 40), &img);
    int corners = 0, topTiles = 0, leftTiles = 0, centreTiles = 0;
    for (const std::string& call : dest.calls)
    {
        // Tiles are recognised by their source rectangle. The parentheses in the search text keep
        // one rectangle from matching part of another.
        if (call.find("(0,0,10,10)") != std::string::npos || call.find("(20,0,10,10)") != std::string::npos ||
            call.find("(0,20,10,10)") != std::string::npos || call.find("(20,20,10,10)") != std::string::npos)
            ++corners;
        if (call.find("(10,0,10,10)") != std::string::npos)
            ++topTiles;
        if (call.find("(0,10,10,10)") != std::string::npos)
            ++leftTiles;
        if (call.find("(10,10,10,10)") != std::string::npos)
            ++centreTiles;
    }
    EXPECT_EQ(corners, 4);
    EXPECT_EQ(topTiles, 8);
    EXPECT_EQ(leftTiles, 2);
    EXPECT_EQ(centreTiles, 16);
    // The last top tile ends at the edge clip (x 10 .. 89).
    EXPECT_NE(std::find(dest.calls.begin(), dest.calls.end(), "Blt img 80 40 (10,0,10,10) #ffffffff 0"),
              dest.calls.end());

    dest.calls.clear();
    // At 31 pixels the corners are 31 / 3 = 10 wide and the middle takes the rest, 31 - 20 = 11,
    // so no source column is lost.
    Image odd = MakeImage("odd", 31, 31);
    box.DrawImageBox(Rect(0, 0, 31, 31), &odd);
    EXPECT_EQ(dest.calls.front(), "Blt odd 0 0 (0,0,10,10) #ffffffff 0");
    EXPECT_NE(std::find(dest.calls.begin(), dest.calls.end(), "Blt odd 10 10 (10,10,11,11) #ffffffff 0"),
              dest.calls.end());
}

TEST_F(GraphicsFixture, PopStateRestoresAndCopiesStartWithEmptyStack)
{
    g.PushState();
    g.SetColor(Color(1, 2, 3));
    g.IntersectClipRect(5, 5, 10, 10);
    g.Translate(7, 8);
    // The copy takes the current colour, clip and translation but not the saved states. Its clip
    // is still (5, 5, 10, 10), as the later Translate does not move it.
    Graphics copy(g);
    EXPECT_EQ(copy.GetClipRect(), Rect(5, 5, 10, 10));
    copy.PopState(); // empty stack: nothing
    EXPECT_EQ(copy.GetColor(), Color(1, 2, 3));
    g.PopState();
    EXPECT_EQ(g.GetColor(), Color(0, 0, 0, 255));
    EXPECT_EQ(g.GetClipRect(), Rect(0, 0, 100, 100));
    EXPECT_EQ(g.mTransX, 0);
    // Clone returns a raw pointer that the caller owns, so it goes straight into a unique_ptr.
    std::unique_ptr<Graphics> clone(copy.Clone());
    EXPECT_EQ(clone->mTransY, 8);
}

TEST_F(GraphicsFixture, RotatedMatrixAndTrianglesPassTheTranslation)
{
    Image img = MakeImage("img", 10, 20);
    g.Translate(1, 2);
    // Position and pivot are separate: (5, 5) is moved by (1, 2) to (6, 7), while the pivot is
    // half the drawn size, (5, 10) for the whole image and (2, 3) for the 4 by 6 part.
    g.DrawImageRotated(&img, 5, 5, 1.5);
    const Rect part(0, 0, 4, 6);
    g.DrawImageRotated(&img, 5, 5, 0.5, &part);
    g.DrawImageMatrix(&img, Matrix3x3(), part, 3, 3);
    TexturedTriangle tri[1];
    // The triangles are not moved here; the translation is handed to the destination as two
    // further arguments.
    g.DrawTexturedTriangles(&img, tri, 1);
    // Stretching shifts the target rectangle and leaves its size alone. The call after it names no
    // source and uses the whole image.
    g.DrawImage(&img, Rect(0, 0, 20, 40), Rect(0, 0, 10, 20));
    g.DrawImage(&img, 3, 4, 30, 40);
    EXPECT_EQ(dest.calls, (Calls{"BltRotated img 6 7 (0,0,10,20) 1.5 5 10",
                                 "BltRotated img 6 7 (0,0,4,6) 0.5 2 3", "BltMatrix img 4 5 (0,0,4,6)",
                                 "BltTriangles img 1 1 2", "StretchBlt img (1,2,20,40) (0,0,10,20) 0",
                                 "StretchBlt img (4,6,30,40) (0,0,10,20) 0"}));
}
