/*
 * Checks how an image becomes one or more textures: the choice of tile sizes, the texel format,
 * the upload, and the way back from texture to pixels. The first tests call the planning and
 * conversion functions directly under fixed global limits. The D3DTest ones open a display on a
 * fake device, which counts calls, can fail a chosen one and can be lost. There an image gets its
 * record from CreateImageTexture or from being drawn, and the tests compare that record, the call
 * counts and the image's own bits after each step.
 */
#include "D3DFixture.h"
#include "platform/d3d/MemoryTexture.h"
#include "zest/d3d/TextureFit.h"

#include <cstring>

namespace
{
using namespace Zest;
using namespace platform::d3d;

// The limits the tile cases are worked out for.
struct Limits8
{
    // The limits are global, so they are put back on destruction, also when an ASSERT leaves the
    // test early. The last 8 bounds how far a tile's sides may differ: a 1000 x 1 image needs a
    // 1024 wide tile, whose height then becomes 128 instead of 1.
    Limits8() : saved(gTextureLimits) { gTextureLimits = TextureLimits{2, 2, 2048, 2048, 8}; }
    ~Limits8() { gTextureLimits = saved; }
    TextureLimits saved;
};

TEST(TextureFit, TableTakesAPowerOfTwoOrEqualTiles)
{
    // A size gets either one power of two that holds it or a tile repeated along it with a smaller
    // one at the end. 200 goes into 256 at once; 300 takes 256 and leaves 44 for a tile of 64; 400
    // takes three of 128 and leaves exactly 16.
    const int cases[][2] = {{0, 1},     {10, 16},     {64, 64},   {65, 128},   {129, 128},
                            {200, 256}, {300, 256},   {400, 128}, {500, 512},  {600, 64},
                            {800, 256}, {1000, 1024}, {1100, 64}, {2047, 2048}};
    for (const auto& c : cases)
        EXPECT_EQ(FitSizeTableEntry(c[0]), c[1]) << c[0];
    EXPECT_EQ(NextPowerOfTwo(0), 1);
    EXPECT_EQ(NextPowerOfTwo(1), 1);
    EXPECT_EQ(NextPowerOfTwo(1025), 2048);
    EXPECT_TRUE(IsPowerOfTwo(64));
    EXPECT_FALSE(IsPowerOfTwo(0));
    EXPECT_FALSE(IsPowerOfTwo(96));
}

struct TilePlan
{
    int w, h;
    int tileWidth, tileHeight, columns, rows;
    // Sizes of the first tile, the last of the first row, the first of the last row, and the last.
    int sizes[4][2];
    // The image's size measured in whole tiles: 300 / 256 = 1.171875 across and 200 / 256 =
    // 0.78125 down.
    float uScale, vScale;
};

TEST(TextureTiles, PlanCutsImagesIntoTiles)
{
    Limits8 limits;
    // In the 800 x 600 case three columns of 256 leave 32, and nine rows of 64 leave 24, which
    // takes a tile of 32. In the 130 x 130 case only 2 pixels are left over, yet the last tile is
    // 16 wide, because a side of 128 allows no less than 128 / 8.
    const TilePlan cases[] = {
        {300, 200, 256, 256, 2, 1, {{256, 256}, {64, 256}, {256, 256}, {64, 256}}, 1.171875f, 0.78125f},
        {800, 600, 256, 64, 4, 10, {{256, 64}, {32, 64}, {256, 32}, {32, 32}}, 3.125f, 9.375f},
        {130, 130, 128, 128, 2, 2, {{128, 128}, {16, 128}, {128, 16}, {16, 16}}, 130.f / 128, 130.f / 128},
        {1000,
         1,
         1024,
         128,
         1,
         1,
         {{1024, 128}, {1024, 128}, {1024, 128}, {1024, 128}},
         1000.f / 1024,
         1.f / 128},
        {10, 10, 16, 16, 1, 1, {{16, 16}, {16, 16}, {16, 16}, {16, 16}}, 0.625f, 0.625f},
        {3000,
         100,
         2048,
         256,
         2,
         1,
         {{2048, 256}, {1024, 256}, {2048, 256}, {1024, 256}},
         3000.f / 2048,
         100.f / 256},
    };
    for (const TilePlan& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        MemoryImage image;
        image.Create(c.w, c.h);
        TextureTiles tiles;
        tiles.PlanTiles(&image);
        EXPECT_EQ(tiles.mTileWidth, c.tileWidth);
        EXPECT_EQ(tiles.mTileHeight, c.tileHeight);
        ASSERT_EQ(tiles.mColumns, c.columns);
        ASSERT_EQ(tiles.mRows, c.rows);
        // Tiles are stored row by row. With 4 columns and 10 rows the four picks are 0, 3, 36 and
        // 39.
        const size_t picks[4] = {0, static_cast<size_t>(c.columns - 1),
                                 static_cast<size_t>((c.rows - 1) * c.columns), tiles.mTiles.size() - 1};
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ(tiles.mTiles[picks[k]].mWidth, c.sizes[k][0]) << k;
            EXPECT_EQ(tiles.mTiles[picks[k]].mHeight, c.sizes[k][1]) << k;
        }
        EXPECT_FLOAT_EQ(tiles.mUScale, c.uScale);
        EXPECT_FLOAT_EQ(tiles.mVScale, c.vScale);
    }
}

TEST(TextureTiles, MinSubdivideTakesOnePowerOfTwo)
{
    Limits8 limits;
    MemoryImage image;
    image.Create(600, 600);
    // The table alone would cut 600 into tiles of 64. With these flags the size goes up to the
    // next power of two, 1024, and one tile holds the image.
    image.mD3DFlags = 8 | 1;
    TextureTiles tiles;
    // The plan is called directly here, so the flags are copied into the record by hand, before
    // planning.
    tiles.mFlags = image.mD3DFlags;
    tiles.PlanTiles(&image);
    EXPECT_EQ(tiles.mTileWidth, 1024);
    EXPECT_EQ(tiles.mColumns, 1);
}

TEST(TileFormat, TexelsConvertBothWays)
{
    // The way back fills the dropped low bits with zeros, so white returns from four bits a
    // channel as 0xF0F0F0F0. For R5G6B5, 0x12, 0x34 and 0x56 shrink to 2, 13 and 10, which pack
    // into 0x11AA. That format has no alpha, so the way back gives 0xFF whatever went in.
    struct Case
    {
        TileFormat format;
        uint32_t argb, texel, back;
    } cases[] = {
        {TileFormatA8R8G8B8, 0x80123456, 0x80123456, 0x80123456},
        {TileFormatA4R4G4B4, 0x80123456, 0x8135, 0x80103050},
        {TileFormatA4R4G4B4, 0xFFFFFFFF, 0xFFFF, 0xF0F0F0F0},
        {TileFormatR5G6B5, 0x00FFFFFF, 0xFFFF, 0xFFF8FCF8},
        {TileFormatR5G6B5, 0xFF123456, 0x11AA, 0xFF103450},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ArgbToTexel(c.argb, c.format), c.texel) << TileFormatName(c.format);
        EXPECT_EQ(TexelToArgb(c.texel, c.format), c.back) << TileFormatName(c.format);
    }
    EXPECT_EQ(TileFormatToD3DFormat(TileFormatA4R4G4B4), D3DFMT_A4R4G4B4);
    EXPECT_EQ(TileFormatToD3DFormat(TileFormatR5G6B5), D3DFMT_R5G6B5);
}

TEST_F(D3DTest, FormatFollowsAlphaAndFlags)
{
    ASSERT_EQ(Open(), DDInterface::RESULT_OK);
    // Flag 8 keeps 32 bits even for an opaque image. Without it opaque pixels go to R5G6B5, while
    // pixels with alpha keep 32 bits unless flag 4 asks for four bits a channel.
    struct Case
    {
        uint32_t pixel;
        uint32_t flags;
        TileFormat format;
    } cases[] = {
        {0xFF102030, 8, TileFormatA8R8G8B8}, {0xFF102030, 0, TileFormatR5G6B5},
        {0xFF102030, 4, TileFormatR5G6B5}, // opaque: "a4r4g4b4" alone does not apply
        {0x80102030, 4, TileFormatA4R4G4B4}, {0x80102030, 0, TileFormatA8R8G8B8},
    };
    for (const Case& c : cases)
    {
        auto image = MakeImage(8, 8, c.pixel);
        image->mD3DFlags = c.flags;
        ASSERT_TRUE(Renderer().CreateImageTexture(image.get()));
        EXPECT_EQ(RecordOf(*image)->mFormat, c.format) << c.pixel << " " << c.flags;
    }
}

TEST_F(D3DTest, UploadRepeatsTheBorderBeyondTheImage)
{
    d3d.caps = {2048, 2048, 8};
    ASSERT_EQ(Open(), DDInterface::RESULT_OK);
    // 10 x 5 pixels in a 16 x 16 texture; 320 wide is cut into 256 and 64 exactly.
    auto image =
        MakeImage(10, 5, [](int x, int y) { return 0xFF000000u | static_cast<uint32_t>(y << 8 | x); });
    ASSERT_TRUE(Renderer().CreateImageTexture(image.get()));
    const auto& tile = static_cast<const MemoryTexture&>(*RecordOf(*image)->mTiles[0].mTexture);
    ASSERT_EQ(tile.width(), 16u);
    // Reads four bytes a texel, so it fits 32-bit tiles only. Rows are stepped by the pitch in
    // bytes and not by the width.
    auto texel = [&](int x, int y)
    {
        uint32_t t;
        std::memcpy(&t, tile.texels() + y * tile.pitch() + x * 4, 4);
        return t;
    };
    // Each pixel holds its own position, y in the second byte and x in the lowest, so a texel
    // tells where it was copied from. The corner at (10, 5) holds 0x0409, the pixel at (9, 4). The
    // repeat is one texel wide, about as far as bilinear filtering reaches past the last pixel.
    EXPECT_EQ(texel(9, 2), 0xFF000209u);
    EXPECT_EQ(texel(10, 2), 0xFF000209u) << "the column right of the pixels repeats their last";
    EXPECT_EQ(texel(11, 2), 0u);
    EXPECT_EQ(texel(4, 5), 0xFF000404u) << "the row below repeats their last";
    EXPECT_EQ(texel(10, 5), 0xFF000409u);
    EXPECT_EQ(texel(4, 6), 0u);

    // The pixels fill the second tile to its last column, so there is no room for a repeated one
    // and the upload must do without it.
    auto exact = MakeImage(320, 2, [](int x, int) { return 0xFF000000u | static_cast<uint32_t>(x); });
    ASSERT_TRUE(Renderer().CreateImageTexture(exact.get()));
    const TextureTiles& tiles = *RecordOf(*exact);
    ASSERT_EQ(tiles.mColumns, 2);
    EXPECT_EQ(tiles.mTiles[1].mWidth, 64);
}

TEST_F(D3DTest, TexturesAreRebuiltOnlyWhenNeeded)
{
    ASSERT_EQ(Open(), DDInterface::RESULT_OK);
    // 40 x 40 fits one tile, so a full upload is one CreateTexture and one LockRect. The counts
    // below add up over the whole test.
    auto image = MakeImage(40, 40);
    ASSERT_TRUE(Renderer().CreateImageTexture(image.get()));
    EXPECT_EQ(d3d.count("CreateTexture"), 1);
    EXPECT_EQ(d3d.count("LockRect"), 1);
    ASSERT_TRUE(Renderer().CreateImageTexture(image.get()));
    EXPECT_EQ(d3d.count("LockRect"), 1) << "nothing changed: no upload";
    image->MarkBitsChanged();
    ASSERT_TRUE(Renderer().CreateImageTexture(image.get()));
    EXPECT_EQ(d3d.count("CreateTexture"), 1);
    EXPECT_EQ(d3d.count("LockRect"), 2) << "new pixels go into the same textures";
    image->Create(100, 40);
    ASSERT_TRUE(Renderer().CreateImageTexture(image.get()));
    EXPECT_EQ(d3d.count("CreateTexture"), 2) << "a new size makes new textures";
    // Two textures were created and one is alive, so the first was released when the size changed.
    EXPECT_EQ(d3d.live_textures().size(), 1u);
}

TEST_F(D3DTest, PurgedImageReadsBackFromItsTextures)
{
    ASSERT_EQ(Open(), DDInterface::RESULT_OK);
    // The second row's green pixels are 0xFF00FF01. Four bits a channel turn both rows into
    // 0xF000F000, which shows that the bits read later come from the texture and are not the
    // original ones.
    auto image = MakeImage(3, 2, [](int x, int y) { return x == 0 ? 0x00000000u : 0xFF00FF00u + y; });
    image->mD3DFlags = 4;
    // Giving up the bits is a request that waits for a texture: they go once CreateImageTexture
    // has uploaded them.
    image->ReleaseBits();
    EXPECT_NE(image->mBits, nullptr) << "no texture yet: the bits stay";
    ASSERT_TRUE(Renderer().CreateImageTexture(image.get()));
    EXPECT_EQ(RecordOf(*image)->mFormat, TileFormatA4R4G4B4);
    EXPECT_EQ(image->mBits, nullptr) << "the textures hold the pixels now";
    const uint32_t* bits = image->GetBits();
    EXPECT_EQ(bits[0], 0u);
    EXPECT_EQ(bits[1], 0xF000F000u);
    EXPECT_EQ(bits[4], 0xF000F000u);

    image->MarkBitsChanged();
    uint32_t stale[6];
    EXPECT_FALSE(Renderer().ReadBackTexture(image.get(), stale)) << "a stale record is not read";
}

// A failed texture creation or tile lock used to leave the image without pixels.
TEST_F(D3DTest, FailedUploadKeepsThePixels)
{
    ASSERT_EQ(Open(), DDInterface::RESULT_OK);
    for (const char* op : {"CreateTexture", "LockRect"})
    {
        SCOPED_TRACE(op);
        gD3DErrorText.clear();
        // The number of calls made so far is passed as the one to fail, so the next call fails and
        // the drawing after it works again.
        d3d.fail(op, D3DERR_OUTOFVIDEOMEMORY, d3d.count(op));
        auto image = MakeImage(8, 8, 0xFF123456);
        image->ReleaseBits();
        display->GetScreenImage()->Blt(image.get(), 0, 0, Rect(0, 0, 8, 8), Color::White, 0);
        // No half-made record may stay behind, or the next drawing could take it for a finished
        // upload.
        EXPECT_EQ(image->mD3DData, nullptr);
        EXPECT_FALSE(gD3DErrorText.empty()) << "the failure is recorded";
        ASSERT_NE(image->mBits, nullptr);
        EXPECT_EQ(image->GetBits()[63], 0xFF123456u);
        // The next drawing succeeds and only then gives the bits up.
        display->GetScreenImage()->Blt(image.get(), 0, 0, Rect(0, 0, 8, 8), Color::White, 0);
        EXPECT_NE(image->mD3DData, nullptr);
        EXPECT_EQ(image->mBits, nullptr);
        EXPECT_EQ(image->GetBits()[63], 0xFF123456u);
    }
    // Only the first round fails a creation. In the second the texture is made and its lock fails,
    // so there is just one call more than there are created textures.
    EXPECT_EQ(d3d.calls_of("CreateTexture").size(), static_cast<size_t>(d3d.created_textures() + 1));
}

TEST_F(D3DTest, LostDeviceSendsEveryTextureAgain)
{
    ASSERT_EQ(Open(), DDInterface::RESULT_OK);
    auto a = MakeImage(300, 200);
    auto b = MakeImage(16, 16);
    DDImage* screen = display->GetScreenImage();
    screen->Blt(a.get(), 0, 0, Rect(0, 0, 300, 200), Color::White, 0);
    screen->Blt(b.get(), 0, 0, Rect(0, 0, 16, 16), Color::White, 0);
    ASSERT_TRUE(display->Redraw());
    // 300 is cut into 256 and 64, which makes two textures, and the 16 x 16 image adds one.
    ASSERT_EQ(d3d.live_textures().size(), 3u);
    for (MemoryTexture* t : d3d.live_textures())
        EXPECT_EQ(t->uploads(), 1);
    d3d.lose_device();
    screen->Blt(b.get(), 0, 0, Rect(0, 0, 16, 16), Color::White, 0);
    EXPECT_TRUE(display->Redraw()) << "the reset brought the device back";
    // Only the small image was drawn after the loss, yet the two textures of the large one were
    // sent again as well.
    for (MemoryTexture* t : d3d.live_textures())
        EXPECT_EQ(t->uploads(), 2);
    // The large image is drawn for the first time since the reset, which would show a record still
    // pointing at a texture from before it.
    screen->Blt(a.get(), 0, 0, Rect(0, 0, 300, 200), Color::White, 0);
    ASSERT_TRUE(display->Redraw());
    EXPECT_FALSE(d3d.used_released_texture());
}

} // namespace
