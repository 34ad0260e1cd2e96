#pragma once

#include "lumo/particles/StaticParticles.h"
#include "platform/ddraw/PngCapture.h"
#include "shell/GameMainFixture.h"
#include "sunvale/questscreens/ItemStatControl.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"
#include "sunvale/shell/GameMain.h"
#include "tavok/screens/Screen.h"
#include "zest/app/AppTestSupport.h"
#include "zest/display/DDImage.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/imagefile/ImageLib.h"
#include "zest/widget/WidgetManager.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace tavok::sunvale::game_shots
{

using Shot = std::vector<uint32_t>;

// The application's whole window as the widget tree draws it now.
inline Shot shoot_window(App& app)
{
    Zest::MemoryImage frame;
    frame.Create(800, 600);
    frame.ClearBits();
    Zest::Graphics graphics(&frame);
    app.screen_system().widget_root().DrawWidgetsTo(&graphics);
    return Shot(frame.GetBits(), frame.GetBits() + 800 * 600);
}

// The statistics panel's sparks, where a counter changed, move on the wall clock as frames are
// drawn: a shot waits until they are gone, as what they show depends on the machine's speed.
inline bool sparks_live(const ItemStatControl& panel)
{
    return panel.particles().effects().is_alive();
}

// The frame the main loop drew last into the screen, where only what was marked dirty is drawn
// anew; empty when there is no 800 x 600 screen to read.
inline Shot shoot_frame(App& app)
{
    auto* screen = dynamic_cast<Zest::DDImage*>(app.widgetManager->mImage);
    if (!screen || screen->GetWidth() != 800 || screen->GetHeight() != 600 || !screen->LockSurface())
        return {};
    const Zest::blit::SurfaceView view = screen->LockedView();
    // Each channel through its mask, widened to eight bits.
    const auto channel = [](uint32_t pixel, uint32_t mask)
    {
        if (mask == 0)
            return 0u;
        int shift = 0;
        while (((mask >> shift) & 1u) == 0)
            ++shift;
        const uint32_t top = mask >> shift;
        return ((pixel & mask) >> shift) * 255u / top;
    };
    Shot shot;
    shot.reserve(800u * 600u);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
        {
            const uint32_t pixel = view.bit_count == 16 ? *view.at<uint16_t>(x, y) : *view.at<uint32_t>(x, y);
            shot.push_back(0xFF000000u | channel(pixel, view.red_mask) << 16 |
                           channel(pixel, view.green_mask) << 8 | channel(pixel, view.blue_mask));
        }
    screen->UnlockSurface();
    return shot;
}

// Pixels of the last drawn frame that differ by more than 24 in a channel from the widget tree
// drawn whole now, leaving out the drawn cursor: what changed and was not drawn again. -1 when
// the frame cannot be read.
inline int stale_pixels(App& app)
{
    const Shot frame = shoot_frame(app);
    if (frame.size() != 800u * 600u)
        return -1;
    const Shot whole = shoot_window(app);
    const Zest::Rect cursor = app.widgetManager->mOverlayArea;
    int stale = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
        {
            if (x >= cursor.mX && x < cursor.mX + cursor.mWidth && y >= cursor.mY &&
                y < cursor.mY + cursor.mHeight)
                continue;
            const uint32_t a = frame[static_cast<size_t>(y) * 800 + x];
            const uint32_t b = whole[static_cast<size_t>(y) * 800 + x];
            for (int shift : {0, 8, 16})
                if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
                    24)
                {
                    ++stale;
                    break;
                }
        }
    return stale;
}

// Where a shot and its reference differ: the pixels off by more than 24 in a channel (blending
// may round a little either way), and the largest patch of them that touch one another.
struct ShotDifference
{
    int off = 0;
    int largest_patch = 0;
    // A pixel of that patch.
    int patch_x = 0;
    int patch_y = 0;
};

// Drawing is deterministic, so a shot may differ from its reference only in a few lone pixels:
// a patch of touching ones is a changed digit, glyph or edge.
constexpr int shot_patch_limit = 4;
constexpr int shot_lone_pixel_limit = 40;

// Counts the patch of off pixels that holds the first one (touching across edges and corners),
// clearing them as it goes.
inline int take_patch(std::vector<char>& off, size_t first, int width, int height)
{
    int size = 0;
    std::vector<size_t> stack{first};
    off[first] = 0;
    while (!stack.empty())
    {
        const size_t i = stack.back();
        stack.pop_back();
        ++size;
        const int x = static_cast<int>(i % static_cast<size_t>(width));
        const int y = static_cast<int>(i / static_cast<size_t>(width));
        for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, height - 1); ++ny)
            for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, width - 1); ++nx)
            {
                const size_t n =
                    static_cast<size_t>(ny) * static_cast<size_t>(width) + static_cast<size_t>(nx);
                if (off[n])
                {
                    off[n] = 0;
                    stack.push_back(n);
                }
            }
    }
    return size;
}

inline ShotDifference compare_shot(const uint32_t* shot, const uint32_t* reference, int width, int height)
{
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<char> off(count, 0);
    ShotDifference difference;
    for (size_t i = 0; i < count; ++i)
    {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((shot[i] >> shift) & 0xFF) -
                         static_cast<int>((reference[i] >> shift) & 0xFF)) > 24)
                off[i] = 1;
        difference.off += off[i];
    }
    for (size_t first = 0; first < count; ++first)
    {
        if (!off[first])
            continue;
        const int size = take_patch(off, first, width, height);
        if (size > difference.largest_patch)
        {
            difference.largest_patch = size;
            difference.patch_x = static_cast<int>(first % static_cast<size_t>(width));
            difference.patch_y = static_cast<int>(first / static_cast<size_t>(width));
        }
    }
    return difference;
}

inline bool shows_the_same(const ShotDifference& difference)
{
    return difference.largest_patch < shot_patch_limit && difference.off <= shot_lone_pixel_limit;
}

// Saves each named shot as build/test/screenshots/<prefix><name>.png and compares it with
// tests/data/<folder>/<name>.png (see compare_shot).
inline void save_and_compare(const std::map<std::string, Shot>& shots, const std::vector<std::string>& names,
                             const std::string& prefix, const std::string& folder)
{
    const std::filesystem::path out = std::filesystem::path(SUNVALE_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(out);
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        const auto shot = shots.find(name);
        ASSERT_TRUE(shot != shots.end() && shot->second.size() == 800u * 600u) << name << " was not shot";
        const std::string shot_file = (out / (prefix + name + ".png")).string();
        platform::ddraw::save_png(shot_file, 800, 600, shot->second);
        const std::string reference_file =
            std::string(SUNVALE_TEST_DATA_DIR) + "/" + folder + "/" + name + ".png";
        const std::unique_ptr<ImageLib::Image> reference = ImageLib::LoadPNG(reference_file);
        if (!reference)
        {
            ADD_FAILURE() << "no reference " << reference_file << "; the shot is " << shot_file;
            continue;
        }
        ASSERT_EQ(reference->GetWidth(), 800);
        ASSERT_EQ(reference->GetHeight(), 600);
        const ShotDifference difference = compare_shot(shot->second.data(), reference->GetBits(), 800, 600);
        EXPECT_TRUE(shows_the_same(difference))
            << difference.off << " pixels off by more than 24, the largest patch of "
            << difference.largest_patch << " at " << difference.patch_x << ", " << difference.patch_y
            << "; compare " << shot_file << " with " << reference_file;
    }
}

// The game's main function on its generated data (see GameMainFixture), with a probe screen
// pushed first that takes the shots; its folder is named after the test suite.
class GameShotFixture : public shell_test::GameMainFixture
{
protected:
    GameShotFixture()
        : GameMainFixture(
              "sunvale_shots_" +
              std::string(testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()))
    {
    }
    explicit GameShotFixture(const std::string& name) : GameMainFixture(name) {}

    // Runs the game with a Probe(session, shots, args...) and compares the named shots with
    // tests/data/<folder>/, saving them as "<folder>_<name>.png".
    template <class Probe, class... Args>
    void shoot_and_compare(const std::vector<std::string>& names, const std::string& folder, Args&... args)
    {
        std::map<std::string, Shot> shots;
        ASSERT_EQ(run_with_probe<Probe>(shots, args...), 0);
        save_and_compare(shots, names, folder + "_", folder);
    }

    // Runs the game on its generated data with a Probe(session, args...) pushed as its first
    // screen; every message box shown fails the test.
    template <class Probe, class... Args> int run_with_probe(Args&... args)
    {
        if (!std::filesystem::exists("xml/en/skin_en.xml"))
        {
            ADD_FAILURE() << "the generated data is missing";
            return -1;
        }
        const auto push_probe = [&](GameSession& session) -> std::unique_ptr<screens::Screen>
        {
            auto probe = std::make_unique<Probe>(session, args...);
            session.app()->screen_system().push_screen(probe.get());
            return probe;
        };
        const int status = game_main(app_test::FakeServices(home), push_probe);
        for (const auto& box : boxes.shown)
            ADD_FAILURE() << box.caption << ": " << box.text;
        return status;
    }
};

} // namespace tavok::sunvale::game_shots
