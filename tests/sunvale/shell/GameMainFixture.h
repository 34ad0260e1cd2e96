#pragma once

#include "platform/ddraw/FakeDirectDraw.h"
#include "platform/files/SpecialFolders.h"
#include "platform/shell/MessageBox.h"
#include "platform/system/Process.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace shell_test
{

// The game program's world on fakes, run in the folder of the generated data: user folders below
// a home of the process's own (one for every test, as the program works its folders out once a
// run), the executable's path, message boxes and a DirectDraw device that allows full screen.
class GameMainFixture : public testing::Test
{
protected:
    explicit GameMainFixture(const std::string& name = "sunvale_game_main")
        : previous(std::filesystem::current_path()),
          home((std::filesystem::path(testing::TempDir()) / name).string())
    {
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
    ~GameMainFixture() override
    {
        std::filesystem::current_path(previous);
        platform::ddraw::set_library(nullptr);
        platform::set_message_box(nullptr);
        platform::set_process(nullptr);
        platform::set_special_folders(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }

    const std::filesystem::path previous;
    const std::string home;
    platform::FakeSpecialFolders folders;
    platform::FakeProcess process;
    platform::FakeMessageBox boxes;
    platform::ddraw::FakeDirectDraw device;
};

} // namespace shell_test
