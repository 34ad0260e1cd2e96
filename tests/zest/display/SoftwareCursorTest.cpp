#include "DisplayFixture.h"
#include "zest/display/CursorImageDrawer.h"

#include <cstring>

namespace
{
using namespace platform::ddraw;
using Zest::DDInterface;

constexpr int kArea = 16; // saved area
constexpr int kSize = 8;  // cursor image

struct Format
{
    const char* name;
    PixelFormat format;
    uint32_t cursor; // the cursor's magenta in the surface's own layout
};

const Format kFormats[] = {
    {"888", PixelFormat::rgb888(), 0xFF00FF},
    {"565", PixelFormat::rgb565(), 0xF81F},
};

uint32_t PixelAt(const SurfaceDesc& d, int x, int y)
{
    const auto* row = static_cast<const uint8_t*>(d.surface) + static_cast<size_t>(y) * d.pitch;
    if (d.pixel_format.bit_count == 16)
    {
        uint16_t v;
        std::memcpy(&v, row + x * 2, 2);
        return v;
    }
    uint32_t v;
    std::memcpy(&v, row + x * 4, 4);
    return v & 0xFFFFFF;
}

// A background no cursor pixel can match (magenta never occurs), different per seed.
uint32_t Background(int x, int y, int seed, int bits)
{
    return static_cast<uint32_t>(x * 3 + y * 1031 + seed * 77) & (bits == 16 ? 0x7FFF : 0x0FFFFF);
}

void Paint(Surface& s, int seed)
{
    SurfaceDesc d;
    ASSERT_FALSE(failed(s.lock(nullptr, d, DDLOCK_WAIT)));
    for (int y = 0; y < static_cast<int>(d.height); ++y)
        for (int x = 0; x < static_cast<int>(d.width); ++x)
        {
            const uint32_t v = Background(x, y, seed, static_cast<int>(d.pixel_format.bit_count));
            auto* row = static_cast<uint8_t*>(d.surface) + static_cast<size_t>(y) * d.pitch;
            std::memcpy(row + x * (d.pixel_format.bit_count / 8), &v, d.pixel_format.bit_count / 8);
        }
    s.unlock(nullptr);
}

// Counts pixels that differ from the background of `seed` with the cursor at (cx, cy) in the
// surface's coordinates; has_cursor = false expects no cursor at all.
int Mismatches(Surface& s, int seed, int cx, int cy, bool hasCursor = true)
{
    SurfaceDesc d;
    if (failed(s.lock(nullptr, d, DDLOCK_WAIT | DDLOCK_READONLY)))
        return -1;
    const int bits = static_cast<int>(d.pixel_format.bit_count);
    const uint32_t magenta = bits == 16 ? 0xF81F : 0xFF00FF;
    int bad = 0;
    for (int y = 0; y < static_cast<int>(d.height); ++y)
        for (int x = 0; x < static_cast<int>(d.width); ++x)
        {
            const bool under = hasCursor && x >= cx - kSize / 2 && x < cx + kSize / 2 &&
                               y >= cy - kSize / 2 && y < cy + kSize / 2;
            bad += PixelAt(d, x, y) != (under ? magenta : Background(x, y, seed, bits));
        }
    s.unlock(nullptr);
    return bad;
}

class SoftwareCursorTest : public DisplayTest
{
protected:
    void Start(const Format& f)
    {
        fake.core().display_format = f.format;
        display = std::make_unique<DDInterface>(&host);
        display->mCursorWidth = kArea;
        display->mCursorHeight = kArea;
        ASSERT_EQ(display->Init(nullptr, true), DDInterface::RESULT_OK) << display->mLastError;
        std::vector<uint32_t> bits(kSize * kSize, 0xFFFF00FF);
        image = std::make_unique<Zest::DDImage>(display.get());
        image->SetBits(bits.data(), kSize, kSize);
        ASSERT_TRUE(display->SetCursorImage(image.get()));
        Paint(Primary(), 0);
    }

    std::unique_ptr<Zest::DDImage> image;
};

// Each move puts back exactly what lay under the old place, whatever the two places share,
// also when the window hangs off the screen's top-left corner.
TEST_F(SoftwareCursorTest, MovesRestoreTheSavedBackgroundExactly)
{
    struct Move
    {
        int fromX, fromY, toX, toY, clientX, clientY;
    } moves[] = {
        {100, 100, 160, 130, 0, 0}, // apart
        {100, 100, 103, 102, 0, 0}, // overlapping down-right
        {100, 100, 95, 104, 0, 0},  // overlapping down-left
        {100, 100, 100, 100, 0, 0}, // in place
        {100, 100, 92, 100, 0, 0},  // areas overlap, images only touch
        {100, 100, 3, 2, 0, 0},     // area over the client's corner
        {3, 2, 40, 40, -5, -3},     // window partly off the screen
        {40, 40, 6, 5, -5, -3},
    };
    for (const Format& f : kFormats)
        for (const Move& m : moves)
        {
            SCOPED_TRACE(testing::Message()
                         << f.name << " " << m.fromX << "," << m.fromY << " -> " << m.toX << "," << m.toY);
            host.clientX = m.clientX;
            host.clientY = m.clientY;
            Start(f);
            display->SetCursorPos(m.fromX, m.fromY);
            EXPECT_TRUE(display->mCursorDrawn);
            EXPECT_EQ(Mismatches(Primary(), 0, m.fromX + m.clientX, m.fromY + m.clientY), 0);
            display->SetCursorPos(m.toX, m.toY);
            EXPECT_TRUE(display->mCursorDrawn);
            EXPECT_EQ(Mismatches(Primary(), 0, m.toX + m.clientX, m.toY + m.clientY), 0);
            display->RestoreCursorArea(display->mPrimary.get(), true);
            EXPECT_FALSE(display->mCursorDrawn);
            EXPECT_EQ(Mismatches(Primary(), 0, 0, 0, false), 0) << "hiding leaves the background";
        }
}

// The cursor is drawn into the overlap before the old place is put back.
TEST_F(SoftwareCursorTest, OverlappingMovesNeverShowAFrameWithoutTheCursor)
{
    Start(kFormats[0]);
    display->SetCursorPos(100, 100);
    int frames = 0, bare = 0;
    fake.core().present = [&](const MemorySurface& primary, const platform::ddraw::Rect&)
    {
        ++frames;
        bool seen = false;
        for (uint32_t y = 80; y < 120 && !seen; ++y)
            for (uint32_t x = 80; x < 120 && !seen; ++x)
                seen = (primary.pixel_argb(x, y) & 0xFFFFFF) == 0xFF00FF;
        bare += !seen;
    };
    for (const auto& [x, y] : {std::pair{102, 101}, {98, 104}, {101, 97}})
        display->SetCursorPos(x, y);
    fake.core().present = nullptr;
    EXPECT_GT(frames, 0);
    EXPECT_EQ(bare, 0);
    EXPECT_EQ(Mismatches(Primary(), 0, 101, 97), 0);
}

// A present draws the cursor into the frame, shows it and takes it out of the frame again, so
// a later move puts back the new frame's pixels, not the old one's.
TEST_F(SoftwareCursorTest, PresentDrawsTheCursorOverTheFrameAndLeavesTheFrameClean)
{
    for (const Format& f : kFormats)
    {
        SCOPED_TRACE(f.name);
        Start(f);
        auto& frame = static_cast<MemorySurface&>(*display->mDrawSurface);
        Paint(frame, 1);
        display->mCursorX = 200;
        display->mCursorY = 150;
        ASSERT_TRUE(display->Redraw());
        EXPECT_TRUE(display->mCursorDrawn);
        EXPECT_EQ(Mismatches(frame, 1, 0, 0, false), 0) << "the next frame starts without the cursor";

        // A new frame under a moved cursor, then a move between frames.
        Paint(frame, 2);
        display->mCursorX = 204;
        display->mCursorY = 148;
        ASSERT_TRUE(display->Redraw());
        display->SetCursorPos(300, 20);
        SurfaceDesc d;
        ASSERT_FALSE(failed(Primary().lock(nullptr, d, DDLOCK_WAIT | DDLOCK_READONLY)));
        int bad = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
            {
                const bool under = x >= 296 && x < 304 && y >= 16 && y < 24;
                bad += PixelAt(d, x, y) !=
                       (under ? f.cursor : Background(x, y, 2, static_cast<int>(f.format.bit_count)));
            }
        Primary().unlock(nullptr);
        EXPECT_EQ(bad, 0);
    }
}

TEST_F(SoftwareCursorTest, WithoutADrawerNothingIsDrawn)
{
    Start(kFormats[0]);
    ASSERT_TRUE(display->SetCursorImage(nullptr));
    EXPECT_FALSE(display->SetCursorImage(nullptr)) << "nothing changed";
    display->SetCursorPos(100, 100);
    EXPECT_FALSE(display->mCursorDrawn);
    EXPECT_EQ(Mismatches(Primary(), 0, 0, 0, false), 0);
}

TEST_F(SoftwareCursorTest, InstallingTheSameDrawerChangesNothing)
{
    Start(kFormats[0]);
    const auto drawer = std::make_shared<Zest::CursorImageDrawer>(image.get());
    EXPECT_TRUE(display->SetCursorDrawer(drawer));
    EXPECT_FALSE(display->SetCursorDrawer(drawer));
    EXPECT_TRUE(display->SetCursorImage(image.get())) << "a new drawer of the same image";
}

} // namespace
