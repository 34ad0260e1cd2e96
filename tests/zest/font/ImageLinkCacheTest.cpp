/*
 * Runs ImageLinkCache against small .ilnk files written into a test folder, while the textures
 * they name come from a loader that never touches the disk. The fixture is the loader, the warning
 * sink and the image host at once, so it sees each load, each warning and each texture deletion.
 * Destroying a view reaches ForgetLinkedImage, which passes the parent to ReleaseImage, and the
 * tests follow sharing through the deletion count.
 */
#include "zest/font/ImageLinkCache.h"

#include "FontTestSupport.h"
#include "zest/display/DDImage.h"
#include "zest/graphics/ImageHost.h"

#include <gtest/gtest.h>

using Zest::DDImage;
using Zest::ImageLinkCache;
using Zest::Rect;

namespace
{

// Textures that count their own deletion; views hand their use back through the host.
class ImageLinkCacheTest : public ::testing::Test, public Zest::ImageHost
{
protected:
    struct Texture : DDImage
    {
        explicit Texture(int* deleted) : deleted(deleted) {}
        ~Texture() override { ++*deleted; }
        int* deleted;
    };

    // The loader fakes the disk: a path containing "missing" gives null, any other a fresh 128 by
    // 64 texture, so no atlas.png has to exist. Rectangles in the tests are judged against that
    // size.
    ImageLinkCacheTest()
        : folder(font_test::TestFolder()), cache(
                                               [this](const std::string& path, bool) -> DDImage*
                                               {
                                                   loads.push_back(path);
                                                   if (path.find("missing") != std::string::npos)
                                                       return nullptr;
                                                   auto* texture = new Texture(&deleted);
                                                   texture->Create(128, 64);
                                                   return texture;
                                               },
                                               [this](const std::string& text) { warnings.push_back(text); })
    {
        Zest::SetImageHost(this);
    }
    // The host is a global pointer to this fixture, so it is cleared here, before the members it
    // would call into are destroyed.
    ~ImageLinkCacheTest() override { Zest::SetImageHost(nullptr); }

    void ForgetLinkedImage(Zest::Image* parent) override { cache.ReleaseImage(parent); }

    std::string folder;
    std::vector<std::string> loads;
    std::vector<std::string> warnings;
    // Declared before cache and therefore destroyed after it: a texture deleted while the cache is
    // torn down still has a counter to increment.
    int deleted = 0;
    ImageLinkCache cache;
};

TEST_F(ImageLinkCacheTest, ViewsShareOneTextureUntilTheLastGoes)
{
    // The two links give their keys in opposite order, so neither order nor line ending may
    // matter. Only the .ilnk files exist; the cache is asked for the .png names.
    font_test::WriteFile(folder + "/images/ui/button.ilnk", "rect=0 0 64 32\r\ntexture=atlas.png\r\n");
    font_test::WriteFile(folder + "/images/ui/knob.ilnk", "texture=atlas.png\nrect=64 0 16 16\n");
    std::unique_ptr<DDImage> button(cache.GetImage(folder + "/images/ui/button.png", false));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->GetWidth(), 64);
    EXPECT_EQ(button->GetHeight(), 32);
    EXPECT_EQ(button->mParent->mFilePath, folder + "/images/ui/atlas.png");
    std::unique_ptr<DDImage> knob(cache.GetImage(folder + "/images/ui/knob.png", false));
    ASSERT_TRUE(knob) << "LF line ends read like CR-LF ones";
    EXPECT_EQ(knob->mSubRect, Rect(64, 0, 16, 16));
    EXPECT_EQ(knob->mParent, button->mParent);
    EXPECT_EQ(loads.size(), 1u);
    button.reset();
    EXPECT_EQ(deleted, 0);
    knob.reset();
    EXPECT_EQ(deleted, 1);
    cache.ReleaseImage(nullptr);
}

TEST_F(ImageLinkCacheTest, LinksThatCannotServeGiveNull)
{
    // The rectangle of "outside" misses by one pixel: 100 + 29 = 129 against a width of 128. The
    // first three texture names would leave the folder of the link.
    const std::pair<std::string, std::string> cases[] = {
        {"escape", "rect=0 0 1 1\r\ntexture=../atlas.png"},
        {"absolute", "rect=0 0 1 1\r\ntexture=/etc/atlas.png"},
        {"drive", "rect=0 0 1 1\r\ntexture=C:\\atlas.png"},
        {"outside", "rect=100 0 29 1\r\ntexture=atlas.png"},
        {"negative", "rect=0 0 -1 1\r\ntexture=atlas.png"},
        {"notexture", "rect=0 0 1 1\r\n"},
        {"unloadable", "rect=0 0 1 1\r\ntexture=missing.png"},
    };
    for (const auto& [name, text] : cases)
    {
        SCOPED_TRACE(name);
        font_test::WriteFile(folder + "/" + name + ".ilnk", text);
        EXPECT_EQ(cache.GetImage(folder + "/" + name + ".png", false), nullptr);
    }
    // Seven links fail with six warnings, so at least one failure is silent. The first warning
    // belongs to "escape", the first case.
    EXPECT_EQ(warnings.size(), 6u);
    EXPECT_NE(warnings[0].find(folder + "/escape.ilnk"), std::string::npos);
    EXPECT_EQ(cache.GetImage(folder + "/nothing.png", false), nullptr);
    // The two are "outside" and "negative". The loader gave null for "unloadable", which leaves
    // nothing to delete.
    EXPECT_EQ(deleted, 2) << "textures of rectangles outside them are loaded and dropped";
}

TEST_F(ImageLinkCacheTest, ADotInAFolderNameIsNoExtension)
{
    font_test::WriteFile(folder + "/images/v1.2/button.ilnk", "rect=0 0 8 8\r\ntexture=atlas.png\r\n");
    // A decoy: cutting images/v1.2/button at its last dot would lead to images/v1.ilnk, whose
    // rectangle is 4 by 4 instead of 8 by 8.
    font_test::WriteFile(folder + "/images/v1.ilnk", "rect=0 0 4 4\r\ntexture=atlas.png\r\n");
    std::unique_ptr<DDImage> button(cache.GetImage(folder + "/images/v1.2/button", false));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->mSubRect, Rect(0, 0, 8, 8));
    EXPECT_EQ(loads, std::vector<std::string>{folder + "/images/v1.2/atlas.png"});
}

TEST_F(ImageLinkCacheTest, ALinkWithoutFolderResolvesBesideIt)
{
    const std::string cwd = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    font_test::WriteFile("plain.ilnk", "rect=1 2 3 4\r\ntexture=atlas.png");
    std::unique_ptr<DDImage> view(cache.GetImage("plain.png", false));
    // The working directory belongs to the whole process, and a failing ASSERT returns at once, so
    // it is restored before the first check.
    std::filesystem::current_path(cwd);
    ASSERT_TRUE(view);
    EXPECT_EQ(loads, std::vector<std::string>{"atlas.png"});
}

TEST(ImageLinkParse, RectNeedsExactlyFourNumbers)
{
    // A rectangle that cannot be read comes back as Rect(). Of two rect lines the later wins, a
    // number too large for a 32-bit int spoils the line, and a space before the key hides it.
    const std::pair<std::string, Rect> cases[] = {
        {"rect=1 2 3 4", Rect(1, 2, 3, 4)},
        {"rect=1 2 3", Rect()},
        {"rect=1 2 3 4 5", Rect()},
        {"rect=1 2 3 4\nrect=5 6 7 8", Rect(5, 6, 7, 8)},
        {"rect=-1 +2 3 4", Rect(-1, 2, 3, 4)},
        {"rect=99999999999 1 1 1", Rect()},
        {" rect=1 2 3 4", Rect()},
    };
    for (const auto& [text, rect] : cases)
        EXPECT_EQ(ImageLinkCache::ParseLink(text.data(), text.size()).mRect, rect) << text;
    // This line has 2008 characters. Parsing keeps 1024 of them, and the 8 of "texture=" leave
    // 1016 for the name.
    const std::string longLine = "texture=" + std::string(2000, 'a');
    EXPECT_EQ(ImageLinkCache::ParseLink(longLine.data(), longLine.size()).mTexture.size(), 1024u - 8);
}

} // namespace
