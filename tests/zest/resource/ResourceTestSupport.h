#pragma once

#include "platform/ScratchFolder.h"
#include "zest/app/AppTestSupport.h"
#include "zest/imagefile/Image.h"
#include "zest/imagefile/PngCodec.h"
#include "zest/resource/ResourceManager.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

namespace resource_test
{

// The manager with its tables open to the tests.
class TestManager : public Zest::ResourceManager
{
public:
    using ResourceManager::mDefaultIdPrefix;
    using ResourceManager::mDefaultPath;
    using ResourceManager::mFontMap;
    using ResourceManager::mGroupLoadCounts;
    using ResourceManager::mImageMap;
    using ResourceManager::mResGroupMap;
    using ResourceManager::mSoundMap;
    using ResourceManager::ResourceManager;

    ImageRes& Image(const std::string& id) { return static_cast<ImageRes&>(*mImageMap.at(id)); }
    SoundRes& Sound(const std::string& id) { return static_cast<SoundRes&>(*mSoundMap.at(id)); }
    FontRes& Font(const std::string& id) { return static_cast<FontRes&>(*mFontMap.at(id)); }
};

// A test application whose loading thread runs the work the test gives.
class ResourceApp : public app_test::TestApp
{
public:
    using TestApp::TestApp;
    void LoadingThreadWork() override
    {
        if (loadingWork)
            loadingWork();
    }

    std::function<void()> loadingWork;
};

// An application on fake services with a manager of its own and a folder for fixture files.
class ResourceFixture : public app_test::AppFixture
{
protected:
    ResourceFixture() : app(app_test::FreshFolder("resource")) {}
    ~ResourceFixture() override { app.WaitForLoadingThread(); }

    // An XML file; the tests write attribute values in single quotes, the reader takes double ones.
    std::string Xml(const std::string& name, std::string text)
    {
        std::replace(text.begin(), text.end(), '\'', '"');
        return folder.write(name, text);
    }

    // A manifest file holding the text inside a ResourceManifest element.
    std::string Manifest(const std::string& name, const std::string& body)
    {
        return Xml(name, "<ResourceManifest>\n" + body + "</ResourceManifest>\n");
    }

    // A PNG whose pixels the function gives.
    std::string Png(const std::string& name, int width, int height,
                    const std::function<uint32_t(int x, int y)>& pixel)
    {
        ImageLib::Image image(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.GetBits()[y * width + x] = pixel(x, y);
        const std::string path = folder.path(name);
        folder.write(name, "");
        EXPECT_TRUE(ImageLib::SavePNG(path, image)) << path;
        return path;
    }

    ResourceApp app;
    ScratchFolder folder;
    TestManager manager{&app};
};

} // namespace resource_test
