#pragma once

#include "../farmscreens/ScreenFixture.h"
#include "platform/system/Process.h"
#include "sunvale/images/ResourceManager.h"
#include "zest/imagefile/PngCodec.h"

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

    // A skin picture of one ARGB value under the resource id, as a manifest would give it.
    struct SkinImages : Zest::ResourceManager
    {
        static void add(Zest::ResourceManager& resources, const std::string& id, Zest::MemoryImage* image)
        {
            auto res = std::make_unique<ImageRes>();
            res->mId = id;
            res->mImage = image;
            (resources.*(&SkinImages::mImageMap))[id] = std::move(res);
        }
    };
    void add_skin_image(const std::string& id, int width, int height, uint32_t argb)
    {
        auto image = std::make_unique<Zest::MemoryImage>();
        image->Create(width, height);
        std::fill(image->GetBits(), image->GetBits() + width * height, argb);
        image->mFilePath = id;
        SkinImages::add(*app.resourceManager, id, image.get());
        skin_images.push_back(std::move(image));
    }

    std::vector<std::unique_ptr<Zest::MemoryImage>> skin_images;
    platform::FakeProcess process;
    const std::string folder = "hints_pictures_" + std::to_string(getpid());
    Game* game = nullptr;
};

} // namespace tavok::sunvale::farmscreens_test
