#pragma once

#include "platform/ddraw/FakeDirectDraw.h"
#include "platform/ddraw/PngCapture.h"
#include "platform/files/SpecialFolders.h"
#include "platform/shell/MessageBox.h"
#include "platform/system/Process.h"
#include "sunvale/shell/App.h"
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
#include <unistd.h>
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

// The platform's fakes around a run of the game's main function on the generated data: a home
// folder of the process's own, message boxes recorded, the fake display, and the build folder as
// the working folder.
class GameShotFixture : public testing::Test
{
protected:
    explicit GameShotFixture(const std::string& name) : previous(std::filesystem::current_path())
    {
        home = (std::filesystem::path(testing::TempDir()) / (name + "_" + std::to_string(getpid()))).string();
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
        folders.app_data = home + "/data";
        folders.settings = home + "/settings";
        platform::set_special_folders(&folders);
        process.executable = home + "/bin/sunvale";
        platform::set_process(&process);
        platform::set_message_box(&boxes);
        device.core().exclusive_allowed = true;
        platform::ddraw::set_library(&device.library());
        std::filesystem::current_path(SUNVALE_BINARY_DIR);
    }
    ~GameShotFixture() override
    {
        std::filesystem::current_path(previous);
        platform::ddraw::set_library(nullptr);
        platform::set_message_box(nullptr);
        platform::set_process(nullptr);
        platform::set_special_folders(nullptr);
        std::filesystem::remove_all(home);
    }

    std::filesystem::path previous;
    std::string home;
    platform::FakeSpecialFolders folders;
    platform::FakeProcess process;
    platform::FakeMessageBox boxes;
    platform::ddraw::FakeDirectDraw device;
};

} // namespace tavok::sunvale::game_shots
