#pragma once

#include "platform/files/SpecialFolders.h"
#include "platform/system/Process.h"
#include "sunvale/shell/App.h"
#include "zest/app/AppTestSupport.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/pak/PakTestSupport.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace menu_app_test
{

class MenuApp : public tavok::sunvale::App
{
public:
    explicit MenuApp(const std::string& folder) : App(app_test::FakeServices(folder)) {}
    bool ChangeDirectoryHook(const std::string&) override { return true; }
};

// A started game application on the fakes, 800 x 600, in a fresh folder under the fake clock.
class MenuAppFixture : public app_test::AppFixture
{
protected:
    explicit MenuAppFixture(const std::string& name) : home(app_test::FreshFolder(name))
    {
        folders.app_data = home + "/data";
        folders.settings = home + "/settings";
        platform::set_special_folders(&folders);
        process.executable = home + "/bin/sunvale";
        platform::set_process(&process);
        app = std::make_unique<MenuApp>(home);
        app->width = 800;
        app->height = 600;
        app->Init();
    }
    ~MenuAppFixture() override
    {
        app.reset();
        platform::set_process(nullptr);
        platform::set_special_folders(nullptr);
    }

    // The working folder of the test, where the data files lie.
    paktest::WorkFolder work;
    std::string home;
    platform::FakeSpecialFolders folders;
    platform::FakeProcess process;
    std::unique_ptr<MenuApp> app;
};

inline uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

// A plain image of one colour.
inline std::shared_ptr<Zest::MemoryImage> plain_image(int width, int height, uint32_t colour)
{
    std::vector<uint32_t> bits(size_t(width) * height, colour);
    auto image = std::make_shared<Zest::MemoryImage>();
    image->SetBits(bits.data(), width, height);
    return image;
}

// Each colour channel within a tolerance of the expected one.
inline testing::AssertionResult near_colour(uint32_t pixel, uint32_t expected, int tolerance = 2)
{
    for (int shift : {16, 8, 0})
        if (std::abs(int(pixel >> shift & 0xFF) - int(expected >> shift & 0xFF)) > tolerance)
            return testing::AssertionFailure() << std::hex << pixel << " is not near " << expected;
    return testing::AssertionSuccess();
}

} // namespace menu_app_test
