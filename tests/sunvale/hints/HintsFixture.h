#pragma once

#include "../farmscreens/ScreenFixture.h"
#include "zest/imagefile/PngCodec.h"
#include "platform/system/Process.h"
#include "sunvale/images/ResourceManager.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace tavok::sunvale::farmscreens_test
{

// The screens' fixture on a started application, so that the game's image cache reads the
// pictures the test writes, and a game of a new profile running in the session.
class HintsFixture : public ScreenFixture
{
protected:
    HintsFixture()
    {
        process.executable = (home / "bin" / "sunvale").string();
        platform::set_process(&process);
        app.width = 800;
        app.height = 600;
        app.Init();
        game = start_game();
    }
    ~HintsFixture() override
    {
        ResourceManager::instance()->clear();
        std::filesystem::remove_all(folder);
        platform::set_process(nullptr);
    }

    // A picture of the given pixels (row by row), named by the path the game reads it by.
    std::string picture(const std::string& name, int width, int height, const std::vector<uint32_t>& pixels)
    {
        std::filesystem::create_directories(folder);
        ImageLib::Image image(width, height);
        std::copy(pixels.begin(), pixels.end(), image.GetBits());
        ImageLib::SavePNG(folder + "/" + name + ".png", image);
        return folder + "/" + name;
    }
    std::string picture(const std::string& name, int width, int height, uint32_t argb)
    {
        return picture(name, width, height, std::vector<uint32_t>(size_t(width) * height, argb));
    }

    platform::FakeProcess process;
    const std::string folder = "hints_pictures_" + std::to_string(getpid());
    Game* game = nullptr;
};

} // namespace tavok::sunvale::farmscreens_test
