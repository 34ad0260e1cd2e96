/*
 * Drives MemoryImage through a small fake host and checks exact pixel values, flags and internal
 * buffers after each operation. The storage tests follow a picture as it moves between raw bits, a
 * palette and native display data; the drawing tests blend known pixels and compare the results
 * bit for bit. The shared helpers build an image from rows and read it back. Reading back is not
 * passive, because GetBits can rebuild the raw bits and drop the palette, so checks on buffer
 * state have to come before the pixel comparison. In each test the host is declared before its
 * images, so it is destroyed after them, and they unregister from it as they go.
 */
#include "zest/graphics/MemoryImage.h"

#include "PixelFingerprint.h"
#include "zest/graphics/ColorQuantize.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/ImageHost.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace Zest;

namespace
{

// A host whose 3D state and texture read-back the test controls.
struct TestHost : ImageHost
{
    // Read through Is3DAccelerated on every call, so a test can switch it midway. ReleaseBits
    // behaves differently depending on the answer.
    bool is3D = false;
    int texturesDeleted = 0;
    bool Is3DAccelerated() const override { return is3D; }
    void DeleteImageTexture(MemoryImage*) override { ++texturesDeleted; }
};

// An image of the given pixels, one row per inner vector.
std::unique_ptr<MemoryImage> MakeImage(ImageHost* host, const std::vector<std::vector<uint32_t>>& rows)
{
    auto image = std::make_unique<MemoryImage>(host);
    std::vector<uint32_t> bits;
    for (const auto& row : rows)
        bits.insert(bits.end(), row.begin(), row.end());
    // The size comes from the outer vector and its first row, so there must be at least one row
    // and all rows must be equally long. A shorter later row would make SetBits read past the end
    // of the gathered pixels. The local vector dies on return, so the image relies on SetBits
    // having copied it.
    image->SetBits(bits.data(), static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    return image;
}

// Copies the pixels out, so the result stays valid when the image later changes or frees its
// buffer. GetBits creates whatever is absent: zeroed pixels after Create, or pixels rebuilt from
// the palette or native data. Calling this therefore ends the very state that a check for a null
// mBits or a live mColorTable looks at.
std::vector<uint32_t> Pixels(MemoryImage& image)
{
    const uint32_t* bits = image.GetBits();
    return std::vector<uint32_t>(bits, bits + image.PixelCount());
}

} // namespace

TEST(MemoryImageStorageTest, RegistersWithItsHostForItsWholeLife)
{
    TestHost host;
    {
        MemoryImage image(&host);
        EXPECT_TRUE(host.HasMemoryImage(&image));
        MemoryImage copy(image);
        // The copy constructor has to register too; a copy that only duplicated the fields would
        // leave the count at 1.
        EXPECT_EQ(host.GetMemoryImageCount(), 2u);
    }
    EXPECT_EQ(host.GetMemoryImageCount(), 0u);
    EXPECT_EQ(host.texturesDeleted, 2); // removal also drops the texture
}

TEST(MemoryImageStorageTest, CreateGivesTransparentBlackAndPessimisticFlags)
{
    TestHost host;
    MemoryImage image(&host);
    image.Create(3, 2);
    EXPECT_TRUE(image.mHasTrans);
    EXPECT_TRUE(image.mHasAlpha);
    // Create allocates no pixels; the buffer appears with the first GetBits, which the next check
    // triggers.
    EXPECT_EQ(image.mBits, nullptr);
    EXPECT_EQ(Pixels(image), std::vector<uint32_t>(6, 0));
    // Six pixels occupy indices 0 to 5, and the guard word sits directly behind them, so an
    // overrun by one pixel would overwrite it.
    EXPECT_EQ(image.mBits[6], MemoryImage::GUARD_WORD);
    // The flags set by Create are only a cautious guess. Scanning the zeroed pixels finds alpha 0,
    // which keeps mHasTrans, but nothing between 1 and 254, which clears mHasAlpha.
    image.UpdateAlphaFlags();
    EXPECT_TRUE(image.mHasTrans);
    EXPECT_FALSE(image.mHasAlpha);

    image.Create(-4, 5); // a negative size makes an empty image, never a huge allocation
    EXPECT_EQ(image.PixelCount(), 0u);
    // Even with no pixels GetBits returns a real buffer, holding just the guard at index 0.
    EXPECT_EQ(image.GetBits()[0], MemoryImage::GUARD_WORD);
}

TEST(MemoryImageStorageTest, SetBitsCopiesResizesAndIgnoresItsOwnBits)
{
    TestHost host;
    auto image = MakeImage(&host, {{0xFF000001, 0xFF000002}});
    // The change count tells a real write from a skipped one: passing the image its own buffer at
    // the same size must leave it as it was.
    const int count = image->mBitsChangedCount;
    image->SetBits(image->GetBits(), 2, 1);
    EXPECT_EQ(image->mBitsChangedCount, count);

    // With an unchanged pixel count the buffer is reused, so the address must stay the same while
    // the contents change. The following 3 x 2 call needs more room, and the guard must then move
    // to index 6.
    const uint32_t* before = image->mBits.get();
    const uint32_t same[2] = {0x80000003, 0xFF000004};
    image->SetBits(same, 2, 1);
    EXPECT_EQ(image->mBits.get(), before);
    EXPECT_TRUE(image->mHasAlpha);

    const uint32_t bigger[6] = {1, 2, 3, 4, 5, 6};
    image->SetBits(bigger, 3, 2);
    EXPECT_EQ(image->GetWidth(), 3);
    EXPECT_EQ(Pixels(*image), std::vector<uint32_t>(bigger, bigger + 6));
    EXPECT_EQ(image->mBits[6], MemoryImage::GUARD_WORD);
}

TEST(MemoryImageStorageTest, AdoptBitsTakesThePictureOverWithItsGuardAndFlags)
{
    TestHost host;
    MemoryImage image(&host);
    ImageLib::Image picture(3, 1, ImageLib::Image::Unfilled{});
    const uint32_t pixels[3] = {0xFF000001, 0x80000002, 0xFF000003};
    std::copy_n(pixels, 3, picture.GetBits());
    const uint32_t* taken = picture.GetBits();
    // The buffer changes hands without a copy: the image ends up with the very address the picture
    // had, and the picture is left with null. The guard at index 3 therefore lies in that same
    // allocation.
    image.AdoptBits(std::move(picture));
    EXPECT_EQ(image.mBits.get(), taken);
    EXPECT_EQ(picture.GetBits(), nullptr);
    EXPECT_EQ(Pixels(image), std::vector<uint32_t>(pixels, pixels + 3));
    EXPECT_EQ(image.mBits[3], MemoryImage::GUARD_WORD);
    EXPECT_FALSE(image.mHasTrans);
    EXPECT_TRUE(image.mHasAlpha);
}

// The flags come from the alpha of any pixel, wherever it lies in a row of odd length.
TEST(MemoryImageStorageTest, AlphaFlagsSeeEveryPixelAtTheAlphaBounds)
{
    // The two flags are independent: alpha 0 sets trans, alpha 1 to 254 sets alpha, and 255 sets
    // neither. The cases sit on the edges of those ranges, 0x00, 0x01, 0xFE and 0xFF.
    struct Case
    {
        uint32_t odd;
        bool trans;
        bool alpha;
    };
    const Case cases[] = {{0xFFABCDEF, false, false},
                          {0x00FFFFFF, true, false},
                          {0x01000000, false, true},
                          {0xFE000000, false, true}};
    TestHost host;
    // The odd pixel goes first, in the middle and last. Index 36 is the last of 37, a pixel that a
    // scan working in pairs or larger blocks has to handle as a leftover.
    for (const Case& c : cases)
        for (size_t at : {size_t{0}, size_t{17}, size_t{36}})
        {
            std::vector<uint32_t> row(37, 0xFF102030);
            row[at] = c.odd;
            MemoryImage image(&host);
            image.SetBits(row.data(), 37, 1);
            EXPECT_EQ(image.mHasTrans, c.trans) << std::hex << c.odd << " at " << std::dec << at;
            EXPECT_EQ(image.mHasAlpha, c.alpha) << std::hex << c.odd << " at " << std::dec << at;
        }
}

TEST(MemoryImageStorageTest, RunLengthAlphaTableCountsToTheEndOfEachRun)
{
    TestHost host;
    // Each entry is the number of pixels from there to the end of its run of equal alpha, whatever
    // their colour. The first row has alphas 0, 0, 0x80, 0xFF, 0xFF, 0xFF and gives 2, 1, 1, 3, 2,
    // 1. The second row also starts with three 0xFF, yet the run stops at the row end: the fourth
    // entry is 3, not 6.
    auto image = MakeImage(&host, {{0x00000000, 0x00FFFFFF, 0x80000000, 0xFF000000, 0xFF123456, 0xFFFFFFFF},
                                   {0xFF000000, 0xFF000000, 0xFF000000, 0x00000000, 0x10000000, 0x10000000}});
    const uint8_t* rl = image->GetRLAlphaData();
    EXPECT_EQ(std::vector<uint8_t>(rl, rl + 12), (std::vector<uint8_t>{2, 1, 1, 3, 2, 1, 3, 2, 1, 1, 2, 1}));

    // Entries are bytes, so longer runs are capped at 255. At index 45 exactly 300 - 45 = 255
    // pixels remain; at 46 the true count of 254 fits again.
    MemoryImage wide(&host);
    std::vector<uint32_t> row(300, 0xFF000000);
    wide.SetBits(row.data(), 300, 1);
    const uint8_t* w = wide.GetRLAlphaData();
    EXPECT_EQ(w[0], 255);
    EXPECT_EQ(w[45], 255);
    EXPECT_EQ(w[46], 254);
    EXPECT_EQ(w[299], 1);
}

TEST(MemoryImageStorageTest, AlphaFlagsFollowThePixelsUnlessForced)
{
    TestHost host;
    auto image = MakeImage(&host, {{0xFF000000, 0x00000000}});
    EXPECT_TRUE(image->mHasTrans);
    EXPECT_FALSE(image->mHasAlpha);
    // From here the flags stay as given. The new pixels have alphas 0x7F and 0, which would
    // otherwise set both.
    image->ForceAlphaFlags(false, false);
    image->SetBits(std::vector<uint32_t>{0x7F000000, 0x00000000}.data(), 2, 1);
    EXPECT_FALSE(image->mHasTrans);
    EXPECT_FALSE(image->mHasAlpha);
    EXPECT_TRUE(image->mBitsChanged); // stays set while forced
}

TEST(MemoryImageStorageTest, PalletizeRoundTripsAndKeepsTheRunLengthTable)
{
    // The 256 distinct greys fill a palette exactly, so this is the largest picture that can still
    // be converted.
    TestHost host;
    std::vector<uint32_t> bits;
    for (uint32_t i = 0; i < 256; ++i)
        bits.push_back(0xFF000000 | i * 0x010101);
    MemoryImage image(&host);
    image.SetBits(bits.data(), 16, 16);
    // Palletizing changes how pixels are stored and not what they are, so the table built here
    // must survive at the same address and the change count must not move.
    const uint8_t* rl = image.GetRLAlphaData();
    const int count = image.mBitsChangedCount;
    ASSERT_TRUE(image.Palletize());
    EXPECT_EQ(image.mBits, nullptr);
    EXPECT_EQ(image.GetRLAlphaData(), rl);
    EXPECT_EQ(image.mBitsChangedCount, count);
    EXPECT_TRUE(image.mWantPalletize);
    // Reading the pixels expands the palette back into raw bits and discards it, hence the null
    // mColorTable afterwards.
    EXPECT_EQ(Pixels(image), bits);
    EXPECT_EQ(image.mColorTable, nullptr);
    EXPECT_EQ(image.GetRLAlphaData(), rl);

    // One colour more than a palette holds. The failed attempt must leave the pixels intact and
    // mWantPalletize off.
    bits.push_back(0xFF123456);
    MemoryImage tooMany(&host);
    tooMany.SetBits(bits.data(), 257, 1);
    EXPECT_FALSE(tooMany.Palletize());
    EXPECT_FALSE(tooMany.mWantPalletize);
    EXPECT_EQ(Pixels(tooMany), bits);
}

TEST(MemoryImageStorageTest, PalettisedSourceDrawsLikeItsBits)
{
    TestHost host;
    // Twins with the same pixels, one of them palettised, drawn onto equal destinations. The
    // source covers opaque, translucent and clear pixels, so each kind is looked up through the
    // palette.
    auto source = MakeImage(&host, {{0xFF102030, 0x80FFFFFF, 0x00000000}});
    auto palettised = MakeImage(&host, {{0xFF102030, 0x80FFFFFF, 0x00000000}});
    ASSERT_TRUE(palettised->Palletize());
    auto a = MakeImage(&host, {{0xFF0000FF, 0xFF0000FF, 0xFF0000FF}});
    auto b = MakeImage(&host, {{0xFF0000FF, 0xFF0000FF, 0xFF0000FF}});
    a->Blt(source.get(), 0, 0, Rect(0, 0, 3, 1), Color::White, 0);
    b->Blt(palettised.get(), 0, 0, Rect(0, 0, 3, 1), Color::White, 0);
    EXPECT_EQ(Pixels(*a), Pixels(*b));
    EXPECT_NE(palettised->mColorTable, nullptr); // drawing from it keeps it palettised
}

TEST(MemoryImageStorageTest, NativeAlphaDataPremultipliesIntoTheDisplayFormat)
{
    TestHost host;
    // For the first pixel alpha + 1 is 129: red 255 x 129 >> 8 = 128 (0x80), green 128 x 129 >> 8
    // = 64 (0x40), blue 64 x 129 >> 8 = 32 (0x20). Opaque pixels multiply by 256 and so come
    // through exactly.
    auto image = MakeImage(&host, {{0x80FF8040, 0xFFFFFFFF}});
    NativeDisplay argb;
    argb.SetPixelFormat(32, 0xFF0000, 0xFF00, 0xFF);
    const uint32_t* native = image->GetNativeAlphaData(argb);
    EXPECT_EQ(native[0], 0x80804020u); // channel x (alpha + 1) >> 8
    EXPECT_EQ(native[1], 0xFFFFFFFFu);

    // The native data is kept between calls, so it is dropped before asking for another display
    // format.
    image->DeleteNativeData();
    NativeDisplay rgb565;
    rgb565.SetPixelFormat(16, 0xF800, 0x07E0, 0x001F);
    native = image->GetNativeAlphaData(rgb565);
    // For a 16-bit display each entry still has 32 bits: alpha in the top byte and the
    // premultiplied 565 pixel in the low half. White is 0xFFFF there.
    EXPECT_EQ(native[1], 0xFF00FFFFu);
    EXPECT_EQ(native[0], 0x80000000u | (0x80u >> 3) << 11 | (0x40u >> 2) << 5 | (0x20u >> 3));
}

// Dropping caches keeps the picture they alone hold, and makes no pixels for an image that has none.
TEST(MemoryImageStorageTest, DroppingCachesKeepsOnlyAPictureTheyHold)
{
    TestHost host;
    NativeDisplay argb;
    argb.SetPixelFormat(32, 0xFF0000, 0xFF00, 0xFF);
    for (const bool software : {false, true})
    {
        MemoryImage blank(&host);
        // Create leaves mBits null, so there is nothing to save when the caches go. Restoring
        // pixels regardless would cost 64 x 64 words for a blank image.
        blank.Create(64, 64);
        auto held = MakeImage(&host, {{0xFF102030, 0x00000000}});
        held->GetNativeAlphaData(argb);
        held->mBits.reset(); // the native data alone holds it now
        if (software)
        {
            blank.DeleteSoftwareBuffers();
            held->DeleteSoftwareBuffers();
        }
        else
        {
            blank.DeleteNativeData();
            held->DeleteNativeData();
        }
        // Checked before Pixels, which would allocate the buffer itself.
        EXPECT_EQ(blank.mBits, nullptr) << software;
        EXPECT_EQ(Pixels(blank), std::vector<uint32_t>(64 * 64, 0)) << software;
        ASSERT_NE(held->mBits, nullptr) << software;
        EXPECT_EQ(Pixels(*held), (std::vector<uint32_t>{0xFF102030, 0x00000000})) << software;
    }
}

TEST(MemoryImageStorageTest, ReleaseBitsKeepsThePictureInNativeDataOrWaitsForATexture)
{
    TestHost host;
    auto image = MakeImage(&host, {{0xFF102030, 0x00000000, 0x80FF0000}});
    // Without 3D the picture moves into native alpha data and the raw bits are freed at once.
    image->ReleaseBits();
    EXPECT_TRUE(image->mPurgeBits);
    EXPECT_EQ(image->mBits, nullptr);
    ASSERT_NE(image->mNativeAlphaData, nullptr);
    // Back from premultiplied data: opaque and transparent pixels are exact.
    const std::vector<uint32_t> back = Pixels(*image);
    EXPECT_EQ(back[0], 0xFF102030u);
    EXPECT_EQ(back[1], 0x00000000u);
    // Only alpha is compared here. Premultiplying by a translucent alpha rounds the colour, so the
    // original 0xFF red need not come back exactly.
    EXPECT_EQ(back[2] >> 24, 0x80u);

    // With 3D on, ReleaseBits only marks the image for purging. The raw bits stay, as they are
    // still the sole source for a texture.
    host.is3D = true;
    auto kept = MakeImage(&host, {{0xFF102030}});
    kept->ReleaseBits();
    EXPECT_TRUE(kept->mPurgeBits);
    EXPECT_NE(kept->mBits, nullptr);
}

TEST(MemoryImageStorageTest, CopyIsDeep)
{
    TestHost host;
    auto image = MakeImage(&host, {{0xFF102030, 0x00000000}});
    // Builds the run-length table first, so that the copy has one to duplicate.
    image->GetRLAlphaData();
    MemoryImage copy(*image);
    EXPECT_NE(copy.mBits.get(), image->mBits.get());
    EXPECT_EQ(Pixels(copy), Pixels(*image));
    EXPECT_NE(copy.mRLAlphaData, nullptr);

    image->ReleaseBits(); // only native data left
    MemoryImage fromNative(*image);
    // Copying from native data must not bring back the source's own raw bits. The copy still shows
    // the exact pixels, because both are fully opaque or fully clear.
    EXPECT_EQ(image->mBits, nullptr);
    EXPECT_EQ(Pixels(fromNative), (std::vector<uint32_t>{0xFF102030, 0}));
}

TEST(ColorQuantizeTest, TableInOrderOfFirstAppearance)
{
    const uint32_t bits[3] = {0xFF000000, 0x00000000, 0xFF000000};
    uint8_t indices[3];
    uint32_t table[256];
    // The return value is the number of distinct colours, and each index points into the table.
    // The third pixel repeats the first and reuses index 0, giving 0, 1, 0.
    ASSERT_EQ(QuantizeTo256Colors(bits, 3, 1, indices, table), 2);
    EXPECT_EQ(table[0], 0xFF000000u);
    EXPECT_EQ(table[1], 0x00000000u);
    EXPECT_EQ(std::vector<uint8_t>(indices, indices + 3), (std::vector<uint8_t>{0, 1, 0}));
    // An empty picture is a success with no colours, unlike the -1 returned for too many.
    EXPECT_EQ(QuantizeTo256Colors(bits, 0, 0, indices, table), 0);

    // Descending values force insertions at the front of the sorted list.
    std::vector<uint32_t> many;
    // Runs from 1000 down to 235 in steps of 3, so all 256 values differ. The indices must still
    // count up in order of appearance, however the lookup list is sorted.
    for (uint32_t i = 0; i < 256; ++i)
        many.push_back(1000 - i * 3);
    many.push_back(1000); // a repeat
    std::vector<uint8_t> idx(many.size());
    ASSERT_EQ(QuantizeTo256Colors(many.data(), static_cast<int>(many.size()), 1, idx.data(), table), 256);
    for (size_t i = 0; i < 256; ++i)
        ASSERT_EQ(idx[i], i);
    EXPECT_EQ(idx[256], 0);
    // 7 lies below the smallest value so far, which makes it colour 257 and the call fail.
    many.push_back(7);
    idx.push_back(0);
    EXPECT_EQ(QuantizeTo256Colors(many.data(), static_cast<int>(many.size()), 1, idx.data(), table), -1);
}

// ---------------------------------------------------------------------------------------------
// Drawing

TEST(MemoryImageDrawTest, FillRectBlendsAlphaCorrectly)
{
    TestHost host;
    struct Case
    {
        uint32_t dest;
        Color color;
        int mode;
        uint32_t expected;
    };
    // In the third case the alpha of 128 averages both colours: red (32 + 200) / 2 = 116 (0x74),
    // green (64 + 100) / 2 = 82 (0x52), blue (96 + 50) / 2 = 73 (0x49). In the second case the
    // clear destination contributes nothing, so red is 200 x 255 >> 8 = 199 (0xC7).
    const std::vector<Case> cases = {
        {0x12345678, Color(1, 2, 3, 255), 1, 0xFF010203},      // opaque writes exactly, whatever the mode
        {0x00000000, Color(200, 100, 50, 128), 0, 0x80C76331}, // c x 255 >> 8
        {0xFF204060, Color(200, 100, 50, 128), 0, 0xFF745249},
        {0x00000000, Color(200, 100, 50, 0), 0, 0x00000000},
    };
    for (const Case& c : cases)
    {
        auto image = MakeImage(&host, {{c.dest, c.dest}});
        // Covers only the right pixel; the left one must keep its value, which shows that the fill
        // respects the rectangle's left edge.
        image->FillRect(Rect(1, 0, 1, 1), c.color, c.mode);
        EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{c.dest, c.expected})) << std::hex << c.expected;
    }
}

TEST(MemoryImageDrawTest, NormalBlitPixelResults)
{
    TestHost host;
    struct Case
    {
        const char* what;
        uint32_t dest;
        uint32_t source;
        Color color;
        uint32_t expected;
    };
    // The small rounding losses are part of the expected result. White over a clear pixel gives
    // 255 x 255 >> 8 = 254, while over an opaque pixel it stays 255. Half red over blue leaves 255
    // x 128 >> 8 = 127 in each. For half over half the alpha becomes 191, and 0xA9 (169) agrees
    // with a source share of 255 x 128 / 191 = 170, then 255 x 170 >> 8.
    const std::vector<Case> cases = {
        {"opaque white onto transparent dest (per-pixel path)", 0x00000000, 0xFFFFFFFF, Color::White,
         0xFFFEFEFE},
        {"opaque white onto opaque dest (run path)", 0xFF000000, 0xFFFFFFFF, Color::White, 0xFFFFFFFF},
        {"alpha 0 source never draws", 0x00123456, 0x00FFFFFF, Color::White, 0x00123456},
        {"half alpha onto opaque dest (run path)", 0xFF0000FF, 0x80FF0000, Color::White, 0xFF7F007F},
        {"half alpha onto half alpha dest", 0x80000000, 0x80FFFFFF, Color::White, 0xBFA9A9A9},
        {"grey colourised", 0xFF000000, 0xFFFFFFFF, Color(128, 128, 128), 0xFF7E7F7E},
        {"colourised", 0xFF000000, 0xFFFFFFFF, Color(255, 0, 128), 0xFFFD007F},
        {"colour alpha 0 draws nothing", 0xFF000000, 0xFFFFFFFF, Color(255, 0, 128, 0), 0xFF000000},
    };
    for (const Case& c : cases)
    {
        auto dest = MakeImage(&host, {{c.dest}});
        auto source = MakeImage(&host, {{c.source}});
        dest->Blt(source.get(), 0, 0, Rect(0, 0, 1, 1), c.color, DRAWMODE_NORMAL);
        EXPECT_EQ(Pixels(*dest)[0], c.expected) << c.what;
        // The source counts as drawn even in the cases where no pixel changes, such as a clear
        // source or a colour with alpha 0.
        EXPECT_TRUE(source->mDrawn);
    }
}

// Colour-modulated blits over whole pictures: opaque and translucent destinations, sources with
// runs of one alpha and of every alpha, byte-range and out-of-range colours, plain and mirrored.
// The fingerprints are the results of the per-pixel arithmetic; any faster path must keep them.
TEST(MemoryImageDrawTest, ModulatedBlitKeepsItsPixelResults)
{
    TestHost host;
    constexpr int W = 67, H = 9;
    auto pattern = [](uint32_t seed, bool opaque, bool varyAlpha)
    {
        std::vector<std::vector<uint32_t>> rows(H, std::vector<uint32_t>(W));
        uint32_t state = seed;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                // Unsigned arithmetic wraps at 32 bits by definition, so a given seed produces the
                // same picture on every platform. Changing the constants, the seeds or the loop
                // order would invalidate the stored fingerprints.
                state = state * 1664525u + 1013904223u;
                uint32_t alpha = 255;
                // Every fifth pixel along a row gets a varying alpha and the rest stay 255, which
                // breaks the picture into short opaque runs.
                if (!opaque && (x + y) % 5 == 0)
                    alpha = (state >> 8) & 0xFF;
                // Overrides the choice above on two rows out of three with alphas that rise by 4
                // per pixel and wrap, so neighbours differ: x = 64, y = 1 gives 257 & 0xFF = 1.
                // The remaining rows keep their runs.
                if (varyAlpha && y % 3 != 0)
                    alpha = static_cast<uint32_t>(x * 4 + y) & 0xFF;
                rows[y][x] = alpha << 24 | (state >> 8 & 0xFFFFFF);
            }
        return rows;
    };
    struct Case
    {
        Color color;
        bool opaqueDest;
        bool varySourceAlpha;
        bool mirror;
        uint64_t expected;
    };
    const Case cases[] = {
        {Color(255, 255, 255, 128), true, false, false, 0x6879dfb172eba716ull},
        {Color(255, 255, 255, 128), false, true, false, 0xccec1466affb9ea9ull},
        {Color(100, 100, 100, 255), true, true, false, 0x41c2b9b33dee45ccull},
        {Color(255, 0, 128, 200), true, true, false, 0xab40b6c587c2b31full},
        {Color(10, 200, 30, 1), false, false, false, 0xaec7776f297dd9e0ull},
        {Color(0, 0, 0, 255), true, false, false, 0xcb79a7b28eedba40ull},
        {Color(255, 0, 128, 200), true, true, true, 0xbeaecf989e2d7b89ull},
        {Color(300, 300, 300, 128), true, true, false, 0xfcf33ddafeb7510dull},
        {Color(255, 128, 0, 256), true, true, false, 0x0fbdb20135f42ef7ull},
    };
    for (const Case& c : cases)
    {
        auto dest = MakeImage(&host, pattern(7, c.opaqueDest, false));
        auto source = MakeImage(&host, pattern(99, false, c.varySourceAlpha));
        // The offset and rectangle also exercise clipping. The top two source rows fall off, and
        // the 66 columns starting at x = 3 are cut to 64 at the right edge. Plain, destination
        // columns 3 to 66 receive source columns 1 to 64; mirrored, they receive 66 down to 3.
        if (c.mirror)
            dest->BltMirror(source.get(), 3, -2, Rect(1, 0, W - 1, H), c.color, DRAWMODE_NORMAL);
        else
            dest->Blt(source.get(), 3, -2, Rect(1, 0, W - 1, H), c.color, DRAWMODE_NORMAL);
        EXPECT_EQ(PixelFingerprint(Pixels(*dest)), c.expected)
            << c.color.mRed << "," << c.color.mGreen << "," << c.color.mBlue << "," << c.color.mAlpha
            << " opaque " << c.opaqueDest << " vary " << c.varySourceAlpha << " mirror " << c.mirror;
    }
}

// White over blits onto destinations of every alpha (clear, opaque, translucent, mixed in one row)
// from glyph-like sources (runs of clear, translucent and opaque pixels), plain and mirrored. The
// fingerprints are the results of the per-pixel arithmetic; faster paths keep them.
TEST(MemoryImageDrawTest, WhiteBlitKeepsItsPixelResults)
{
    TestHost host;
    constexpr int W = 67, H = 9;
    auto picture = [](uint32_t seed, auto alphaOf)
    {
        std::vector<std::vector<uint32_t>> rows(H, std::vector<uint32_t>(W));
        uint32_t state = seed;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
            {
                state = state * 1664525u + 1013904223u;
                rows[y][x] = alphaOf(x, y, state >> 24) << 24 | (state >> 8 & 0xFFFFFF);
            }
        return rows;
    };
    // Destination rows: clear, opaque, random alphas, and the three mixed along the row.
    auto destAlpha = [](int x, int y, uint32_t r) -> uint32_t
    {
        // The kinds alternate by row, so some rows have one alpha throughout while every fourth
        // row changes from pixel to pixel, preventing any long run of equal destination alpha.
        switch (y % 4)
        {
        case 0:
            return 0;
        case 1:
            return 255;
        case 2:
            return r;
        default:
            return x % 3 == 0 ? 0 : (x % 3 == 1 ? 255 : r);
        }
    };
    // Glyph-like source: a clear margin, an antialiased edge, an opaque stem, every alpha on row 4.
    auto glyphAlpha = [](int x, int y, uint32_t r) -> uint32_t
    {
        if (y == 4)
            return static_cast<uint32_t>(x * 4) & 0xFF;
        // The pattern repeats every 23 pixels and shifts by one per row, so run boundaries meet
        // the destination at different columns. The last band uses r | 1, which keeps its alpha
        // from being 0.
        const int u = (x + y) % 23;
        return u < 9 ? 0 : (u < 12 ? r : (u < 20 ? 255 : r | 1));
    };
    struct Case
    {
        const char* what;
        bool mirror;
        uint64_t expected;
    };
    const Case cases[] = {
        {"plain", false, 0x4879986d24e1b8f9ull},
        {"mirrored", true, 0x18a9012fb2e43b00ull},
    };
    for (const Case& c : cases)
    {
        auto dest = MakeImage(&host, picture(7, destAlpha));
        auto source = MakeImage(&host, picture(99, glyphAlpha));
        // Drawing at y = -2 puts source row 4, the one stepping through the alphas, on destination
        // row 2, whose own alphas are random.
        if (c.mirror)
            dest->BltMirror(source.get(), 3, -2, Rect(1, 0, W - 1, H), Color::White, DRAWMODE_NORMAL);
        else
            dest->Blt(source.get(), 3, -2, Rect(1, 0, W - 1, H), Color::White, DRAWMODE_NORMAL);
        EXPECT_EQ(PixelFingerprint(Pixels(*dest)), c.expected) << c.what;
    }
}

TEST(MemoryImageDrawTest, AdditiveBlitSaturatesAndKeepsDestinationAlpha)
{
    TestHost host;
    struct Case
    {
        uint32_t dest, source;
        bool sourceHasAlpha;
        Color color;
        uint32_t expected;
    };
    // The source is scaled first, then added, and the sum stops at 255. In the fourth case red is
    // 255 x 128 >> 8 = 127 for the pixel's alpha, then 127 x 128 >> 8 = 63 (0x3F) for the
    // colour's. The third case adds 64 x 255 >> 8 = 63 to red 0x10, giving 0x4F, and leaves the
    // destination alpha at 0x40.
    const std::vector<Case> cases = {
        {0xFF808080, 0x80FFFFFF, true, Color::White, 0xFFFFFFFF},  // T[128 + 127]
        {0xFF808080, 0x80FFFFFF, false, Color::White, 0xFFFFFFFF}, // T[128 + 255]
        {0x40101010, 0xFF404040, false, Color(255, 0, 0), 0x404F1010},
        {0xFF000000, 0x80FF8000, true, Color(255, 255, 255, 128), 0xFF3F2000},
        {0xFF000000, 0xFFFFFFFF, false, Color(1000, -5, 255), 0xFFFE00FE}, // out-of-range colours are clamped
    };
    for (const Case& c : cases)
    {
        auto dest = MakeImage(&host, {{c.dest}});
        auto source = MakeImage(&host, {{c.source}});
        // Decides whether the source's alpha scales its colour. With the flag forced off, a pixel
        // of alpha 0x80 is added at full strength.
        source->ForceAlphaFlags(false, c.sourceHasAlpha);
        dest->Blt(source.get(), 0, 0, Rect(0, 0, 1, 1), c.color, DRAWMODE_ADDITIVE);
        EXPECT_EQ(Pixels(*dest)[0], c.expected) << std::hex << c.expected;
    }
}

TEST(MemoryImageDrawTest, MultiplyBlitAndForeignSourcesDrawNothing)
{
    TestHost host;
    auto dest = MakeImage(&host, {{0xFF000000}});
    auto source = MakeImage(&host, {{0xFFFFFFFF}});
    // Unchanged pixels alone would not show a needless change notice, so the count is compared as
    // well.
    const int count = dest->mBitsChangedCount;
    dest->Blt(source.get(), 0, 0, Rect(0, 0, 1, 1), Color::White, DRAWMODE_MULTIPLY);
    Image plain;
    // A size of 1 x 1 keeps the blit from being clipped away as empty; it is refused because the
    // source is not a MemoryImage.
    plain.mWidth = plain.mHeight = 1;
    dest->Blt(&plain, 0, 0, Rect(0, 0, 1, 1), Color::White, DRAWMODE_NORMAL);
    EXPECT_EQ(Pixels(*dest)[0], 0xFF000000u);
    EXPECT_EQ(dest->mBitsChangedCount, count);
}

TEST(MemoryImageDrawTest, BlitsClipToBothImages)
{
    TestHost host;
    auto source =
        MakeImage(&host, {{0xFF000001, 0xFF000002, 0xFF000003}, {0xFF000004, 0xFF000005, 0xFF000006}});
    struct Case
    {
        int x, y;
        Rect sourceRect;
        bool mirror;
        std::vector<uint32_t> expected; // 4 x 1 destination row 0
    };
    const uint32_t o = 0xFF000000;
    // Offsets from o name the source pixel that lands there. With the rectangle starting at -2,
    // only its third column exists in the source, so pixel 1 lands at x = 2. With y = -1 and a
    // rectangle starting at row -1, both skip one row, and source row 0 meets destination row 0.
    const std::vector<Case> cases = {
        {1, 0, {0, 0, 3, 1}, false, {o, o + 1, o + 2, o + 3}},
        {2, 0, {0, 0, 3, 1}, false, {o, o, o + 1, o + 2}},  // cut at the right
        {-1, 0, {0, 0, 3, 1}, false, {o + 2, o + 3, o, o}}, // cut at the left
        {2,
         0,
         {0, 0, 3, 1},
         true,
         {o, o, o + 3, o + 2}}, // mirrored: the source's leftmost column is left out
        {-1, 0, {0, 0, 3, 1}, true, {o + 2, o + 1, o, o}},   // mirrored, cut at the left
        {0, 0, {-2, 0, 3, 1}, false, {o, o, o + 1, o}},      // negative source rectangle
        {0, -1, {1, -1, 5, 2}, false, {o + 2, o + 3, o, o}}, // source rectangle past the source
        {0, 0, {0, 1, 3, 1}, false, {o + 4, o + 5, o + 6, o}},
    };
    for (const Case& c : cases)
    {
        // Both modes can share the expected values because the destination is opaque black: adding
        // an opaque source to it gives the same pixel as overwriting it.
        for (int mode : {DRAWMODE_NORMAL, DRAWMODE_ADDITIVE})
        {
            auto dest = MakeImage(&host, {{o, o, o, o}});
            if (c.mirror)
                dest->BltMirror(source.get(), c.x, c.y, c.sourceRect, Color::White, mode);
            else
                dest->Blt(source.get(), c.x, c.y, c.sourceRect, Color::White, mode);
            EXPECT_EQ(Pixels(*dest), c.expected) << c.x << " mirror " << c.mirror << " mode " << mode;
        }
    }
}

TEST(MemoryImageDrawTest, SubImageSourceDrawsFromItsParent)
{
    TestHost host;
    auto parent = MakeImage(&host, {{0xFF000001, 0xFF000002}, {0xFF000003, 0xFF000004}});
    Image sub;
    // The sub-image covers only the parent's bottom right pixel, so both its offsets must be added
    // to reach 0xFF000004. The drawn mark goes to the parent, which owns the pixels.
    sub.InitSubImage(parent.get(), Rect(1, 1, 1, 1));
    auto dest = MakeImage(&host, {{0xFF000000}});
    Graphics g(dest.get());
    g.DrawImage(&sub, 0, 0);
    sub.mParent = nullptr;
    EXPECT_EQ(Pixels(*dest)[0], 0xFF000004u);
    EXPECT_TRUE(parent->mDrawn);
}

TEST(MemoryImageDrawTest, LinesStepAndCountAsChanges)
{
    TestHost host;
    MemoryImage image(&host);
    image.Create(12, 4);
    image.ClearBits();
    for (int mode : {0, 1, 2})
    {
        image.ClearBits();
        image.DrawLine(0, 0, 10, 0, Color(255, 255, 255), mode);
        const std::vector<uint32_t> p = Pixels(image);
        // Both end points are included, so a line from 0 to 10 covers 11 pixels. These are exactly
        // white, unlike the slanted line below, whose 255 is written as 254.
        EXPECT_EQ(std::count(p.begin(), p.end(), 0xFFFFFFFFu), 11) << mode;
    }
    image.ClearBits();
    // A multiply line leaves the pixels alone but still counts as a change, whereas a multiply
    // blit does not raise the count.
    const int count = image.mBitsChangedCount;
    image.DrawLine(0, 0, 5, 3, Color::White, DRAWMODE_MULTIPLY);
    EXPECT_EQ(image.mBitsChangedCount, count + 1);
    EXPECT_EQ(Pixels(image), std::vector<uint32_t>(48, 0));

    // A 45-degree opaque line: one pixel per column on the diagonal, colour 255 written as 254.
    image.DrawLine(0, 0, 3, 3, Color(255, 0, 0), DRAWMODE_NORMAL);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(image.GetPixel(i, i), Color(254, 0, 0, 255)) << i;
    EXPECT_EQ(image.GetPixel(1, 0), Color(0, 0, 0, 0));

    image.ClearBits();
    image.DrawLine(0, 0, 4, 2, Color(100, 0, 0), DRAWMODE_ADDITIVE);
    // The second pass shows the adding: 100 + 100 = 200. Alpha ends at 255 although the image
    // started clear, so an additive line makes its pixels opaque, while an additive blit keeps the
    // destination's alpha.
    image.DrawLine(0, 0, 4, 2, Color(100, 0, 0), DRAWMODE_ADDITIVE);
    EXPECT_EQ(image.GetPixel(0, 0), Color(200, 0, 0, 255));
    EXPECT_EQ(image.GetPixel(4, 2), Color(200, 0, 0, 255));
}

TEST(MemoryImageDrawTest, SmoothLineInsideOnePixelDrawsItTwice)
{
    TestHost host;
    MemoryImage image(&host);
    image.Create(4, 5);
    image.ClearBits();
    image.DrawLineSmooth(1.2, 3.1, 1.7, 3.4, Color(255, 255, 255), 0);
    // acc = 0.2 x 0.1 x 65536 = 1310, f = 5: coverage 250 twice over transparent black.
    uint32_t once = 0;
    {
        // The expected value is produced by two real fills rather than a written constant, so it
        // includes the rounding of blending over a pixel that is already translucent.
        MemoryImage ref(&host);
        ref.Create(1, 1);
        ref.ClearBits();
        ref.FillRect(Rect(0, 0, 1, 1), Color(255, 255, 255, 250), 0);
        ref.FillRect(Rect(0, 0, 1, 1), Color(255, 255, 255, 250), 0);
        once = ref.GetBits()[0];
    }
    EXPECT_EQ(image.GetBits()[3 * 4 + 1], once);
    // Of the 20 pixels only the one at column 1, row 3 may be touched; coverage spilling into a
    // neighbour would lower this count.
    EXPECT_EQ(std::count(image.GetBits(), image.GetBits() + 20, 0u), 19);
}

// A smooth line whose ends lie in one column with x decreasing (or one row with y
// decreasing) stays in that column (row): nothing lands two columns (rows) over.
TEST(MemoryImageDrawTest, SmoothLineRunningBackStaysInItsColumnOrRow)
{
    TestHost host;
    // The second case is the first with x and y swapped, so both the steep and the flat branch are
    // covered, each with its minor coordinate running backwards from 3.7 to 3.2.
    const struct
    {
        const char* name;
        double x1, y1, x2, y2;
        bool column;
    } cases[] = {
        {"one column, x decreasing", 3.7, 1.2, 3.2, 5.5, true},
        {"one row, y decreasing", 1.2, 3.7, 5.5, 3.2, false},
    };
    for (const auto& c : cases)
    {
        MemoryImage image(&host);
        image.Create(8, 8);
        image.ClearBits();
        image.DrawLineSmooth(c.x1, c.y1, c.x2, c.y2, Color(255, 255, 255), 0);
        // Covers each pixel the long axis passes through, from 1.2 to 5.5. The line must be
        // visible at 3 and absent at 5; position 4 is left unchecked.
        for (int i = 1; i <= 5; ++i)
        {
            EXPECT_NE(c.column ? image.GetPixel(3, i) : image.GetPixel(i, 3), Color(0, 0, 0, 0))
                << c.name << i;
            EXPECT_EQ(c.column ? image.GetPixel(5, i) : image.GetPixel(i, 5), Color(0, 0, 0, 0))
                << c.name << i;
        }
    }
}

TEST(MemoryImageDrawTest, CoverageSpansBlendByCoverage)
{
    TestHost host;
    auto image = MakeImage(&host, {{0, 0, 0, 0}, {0, 0, 0, 0}});
    // Four coverage bytes per row, so the second image row starts at index 4. The span there
    // begins at column 1 and uses 2, 3 and 4; the pixel with coverage 1 lies before it and stays
    // clear.
    const uint8_t coverage[8] = {255, 0, 127, 9, 1, 2, 3, 4};
    const Span spans[2] = {{1, 1, 3}, {0, 5, 2}}; // the second lies outside and is clipped away
    image->FillSpansWithCoverage(spans, 2, Color(255, 255, 255, 255), 0, coverage, 0, 0, 4, nullptr);
    const std::vector<uint32_t> p = Pixels(*image);
    // Coverage 2 gives alpha (3 x 255) >> 8 = 2; straight colour 255 x 255 >> 8.
    EXPECT_EQ(p[5], 0x02FEFEFEu);
    EXPECT_EQ(p[6], 0x03FEFEFEu);
    EXPECT_EQ(p[7], 0x04FEFEFEu);
    EXPECT_EQ(p[4], 0u);
}

TEST(MemoryImageDrawTest, ClearRectAndLockRegion)
{
    TestHost host;
    auto image = MakeImage(&host, {{0xFF000001, 0xFF000002}, {0xFF000003, 0xFF000004}});
    image->ClearRect(Rect(1, 0, 5, 5)); // clipped to the image
    EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0xFF000001, 0, 0xFF000003, 0}));
    LockedRegion region;
    image->LockRegion(&region, Rect(1, 1, 1, 1), 0);
    // The pitch is in bytes and belongs to the whole image, 2 pixels x 4, although the locked
    // rectangle is one pixel wide. mBits already points at the rectangle's first pixel, here (1,
    // 1).
    EXPECT_EQ(region.mPitch, 8);
    *region.mBits = 0x80000000;
    image->UnlockRegion(&region);
    // The direct write bypasses the drawing methods, yet after unlocking the flag must reflect its
    // alpha of 0x80.
    EXPECT_TRUE(image->mHasAlpha);
    EXPECT_EQ(image->GetPixel(1, 1), Color(0, 0, 0, 128));
    EXPECT_EQ(image->GetPixel(2, 0), Color(0, 0, 0, 0)); // outside: no read
}
