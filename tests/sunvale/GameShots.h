#pragma once

#include "platform/ddraw/PngCapture.h"
#include "shell/GameMainFixture.h"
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

// Saves each named shot as build/test/screenshots/<prefix><name>.png and compares it with
// tests/data/<folder>/<name>.png: fewer than one pixel in 200 may differ by more than 24 in a
// channel (rounding in the fonts and rotations moves a few pixels; the picture is the same).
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
        int off = 0;
        for (size_t i = 0; i < shot->second.size(); ++i)
        {
            int worst = 0;
            for (int shift : {0, 8, 16})
                worst =
                    std::max(worst, std::abs(static_cast<int>((shot->second[i] >> shift) & 0xFF) -
                                             static_cast<int>((reference->GetBits()[i] >> shift) & 0xFF)));
            off += worst > 24;
        }
        EXPECT_LT(off, 800 * 600 / 200)
            << "pixels off by more than 24; compare " << shot_file << " with " << reference_file;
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
