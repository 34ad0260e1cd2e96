/*
 * Checks how a picture is cut into nine pieces by four border widths, how flips mirror them and
 * how they are drawn at a given size. The source picture codes each pixel's own coordinates, so
 * the first pixel of a piece shows where it was cut and whether it was mirrored. In these tests
 * the borders are set before the picture, since setting the picture is followed directly by
 * reading the pieces. Drawing goes to a recording image, and the recorded call strings are
 * compared instead of pixels.
 */
#include "lumo/tooltips/NinePieceFrame.h"

#include "../../zest/graphics/RecordingImage.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <gtest/gtest.h>

namespace tavok::lumo
{
namespace
{

// Each opaque pixel tells where it came from: 0xFF000000 | x << 8 | y.
std::unique_ptr<Zest::MemoryImage> coded_image(int width, int height)
{
    auto image = std::make_unique<Zest::MemoryImage>();
    image->Create(width, height);
    // Both coordinates must stay below 256, or y would spill into the byte of x. The pixel at x
    // 92, y 6 becomes 0xFF005C06.
    uint32_t* bits = image->GetBits();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bits[y * width + x] = 0xFF000000u | uint32_t(x) << 8 | uint32_t(y);
    return image;
}

// Rows are taken to follow each other without padding. Nothing checks the range, so the image must
// not be null and must hold the point.
uint32_t pixel(Zest::MemoryImage* image, int x, int y)
{
    return image->GetBits()[y * image->GetWidth() + x];
}

TEST(NinePieceFrame, CutsThePiecesByTheBorders)
{
    auto picture = coded_image(100, 60);
    NinePieceFrame frame;
    frame.set_borders(8, 6, 8, 12);
    frame.set_image(picture.get());
    // With 8 left, 6 top, 8 right and 12 bottom the centre is 100 - 16 = 84 wide and 60 - 18 = 42
    // high. The right pieces start at 100 - 8 = 92, the bottom ones at 60 - 12 = 48.
    const struct
    {
        NinePieceFrame::Piece piece;
        int x, y, width, height;
    } cases[] = {
        {NinePieceFrame::centre, 8, 6, 84, 42},        {NinePieceFrame::left_edge, 0, 6, 8, 42},
        {NinePieceFrame::top_edge, 8, 0, 84, 6},       {NinePieceFrame::right_edge, 92, 6, 8, 42},
        {NinePieceFrame::bottom_edge, 8, 48, 84, 12},  {NinePieceFrame::top_left, 0, 0, 8, 6},
        {NinePieceFrame::top_right, 92, 0, 8, 6},      {NinePieceFrame::bottom_left, 0, 48, 8, 12},
        {NinePieceFrame::bottom_right, 92, 48, 8, 12},
    };
    for (const auto& c : cases)
    {
        Zest::MemoryImage* piece = frame.piece(c.piece);
        ASSERT_NE(piece, nullptr) << c.piece;
        EXPECT_EQ(piece->GetWidth(), c.width) << c.piece;
        EXPECT_EQ(piece->GetHeight(), c.height) << c.piece;
        EXPECT_EQ(pixel(piece, 0, 0), 0xFF000000u | uint32_t(c.x) << 8 | uint32_t(c.y)) << c.piece;
    }
}

TEST(NinePieceFrame, DrawsCornersPlainAndTheRestStretched)
{
    auto picture = coded_image(100, 60);
    NinePieceFrame frame;
    frame.set_borders(8, 6, 8, 12);
    frame.set_image(picture.get());
    RecordingImage target(300, 300);
    Zest::Graphics graphics(&target);
    frame.draw(&graphics, 200, 100);
    // The order of the calls counts too: corners, then edges, then the centre. At 200 by 100 the
    // corners keep their size, while the middle grows to 200 - 16 = 184 by 100 - 18 = 82.
    const std::vector<std::string> expected = {
        "Blt  0 0 (0,0,8,6) #ffffffff 0",         "Blt  192 0 (0,0,8,6) #ffffffff 0",
        "Blt  0 88 (0,0,8,12) #ffffffff 0",       "Blt  192 88 (0,0,8,12) #ffffffff 0",
        "StretchBlt  (0,6,8,82) (0,0,8,42) 0",    "StretchBlt  (8,0,184,6) (0,0,84,6) 0",
        "StretchBlt  (192,6,8,82) (0,0,8,42) 0",  "StretchBlt  (8,88,184,12) (0,0,84,12) 0",
        "StretchBlt  (8,6,184,82) (0,0,84,42) 0",
    };
    EXPECT_EQ(target.calls, expected);
}

TEST(NinePieceFrame, FlipsMirrorThePictureAndSwapTheBorders)
{
    auto picture = coded_image(100, 60);
    NinePieceFrame frame;
    // Left and right differ here, so that a swap of the two can be seen.
    frame.set_borders(8, 6, 10, 12);
    frame.set_image(picture.get());
    frame.flip_horizontal();
    EXPECT_TRUE(frame.is_flipped_horizontally());
    EXPECT_EQ(frame.border_left(), 10);
    EXPECT_EQ(frame.border_right(), 8);
    // The new left edge is the old right edge mirrored: its first column is the picture's last.
    ASSERT_EQ(frame.piece(NinePieceFrame::left_edge)->GetWidth(), 10);
    // The row is still 6, the unflipped top border, because only the horizontal flip is in effect.
    EXPECT_EQ(pixel(frame.piece(NinePieceFrame::left_edge), 0, 0), 0xFF000000u | 99u << 8 | 6u);
    frame.flip_vertical();
    EXPECT_EQ(frame.border_top(), 12);
    // With both flips the top left corner begins with the picture's last pixel, 99 and 59.
    EXPECT_EQ(pixel(frame.piece(NinePieceFrame::top_left), 0, 0), 0xFF000000u | 99u << 8 | 59u);
    // A second flip in each direction has to restore both the borders and the pixels.
    frame.flip_horizontal();
    frame.flip_vertical();
    EXPECT_FALSE(frame.is_flipped_horizontally());
    EXPECT_EQ(frame.border_left(), 8);
    EXPECT_EQ(pixel(frame.piece(NinePieceFrame::top_left), 0, 0), 0xFF000000u);
}

TEST(NinePieceFrame, BordersLargerThanThePictureLeaveEmptyPieces)
{
    auto picture = coded_image(20, 10);
    NinePieceFrame frame;
    // 15 + 15 exceeds the width of 20 and 8 + 8 the height of 10, so nothing remains between the
    // borders. A single corner of 15 still fits.
    frame.set_borders(15, 8, 15, 8);
    frame.set_image(picture.get());
    EXPECT_EQ(frame.piece(NinePieceFrame::centre), nullptr);
    EXPECT_EQ(frame.piece(NinePieceFrame::top_edge), nullptr);
    ASSERT_NE(frame.piece(NinePieceFrame::top_right), nullptr);
    EXPECT_EQ(frame.piece(NinePieceFrame::top_right)->GetWidth(), 15);
    frame.set_borders(40, 40, 40, 40);
    frame.set_image(picture.get());
    // A border of 40 is cut down to the whole picture width of 20.
    EXPECT_EQ(frame.piece(NinePieceFrame::top_left)->GetWidth(), 20);
    frame.flip_horizontal();
    RecordingImage target(50, 50);
    Zest::Graphics graphics(&target);
    frame.draw(&graphics, 10, 10);
    // The pieces that get stretched are the edges and the centre, and those are empty here, so at
    // most plain corner calls may appear.
    for (const std::string& call : target.calls)
        EXPECT_EQ(call.find("StretchBlt"), std::string::npos) << call;
    // No picture: nothing to cut or draw.
    NinePieceFrame empty;
    empty.flip_vertical();
    empty.draw(&graphics, 10, 10);
    EXPECT_EQ(empty.piece(NinePieceFrame::centre), nullptr);
}

} // namespace
} // namespace tavok::lumo
