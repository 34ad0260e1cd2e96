// The a3d texture cache over the language skin (beside the skin tests: a first look-up through the
// skin fixes the process's base folders, which the engine application tests, run before this folder,
// set up for themselves).
#include "../support/GlobalSkinFixture.h"
#include "lumo/a3d/Animation.h"
#include "lumo/a3d/TextureCache.h"
#include "lumo/skin/Skin.h"
#include "platform/shell/MessageBox.h"
#include "zest/graphics/MemoryImage.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace tavok::lumo::a3d::test
{
namespace
{

// A skin whose image loader knows a few paths and counts the lookups.
class A3dTextures : public lumo::test::GlobalSkinFixture
{
protected:
    // Each successful lookup makes a new image, so equal pointers in the tests prove that the
    // cache shared one and did not load it twice.
    A3dTextures()
    {
        skin()->set_image_loader(
            [this](const std::string& path) -> std::shared_ptr<Zest::Image>
            {
                ++lookups[path];
                if (path != "anim/tree" && path != "tree" && path != "anim/a.b")
                    return nullptr;
                auto image = std::make_shared<Zest::MemoryImage>();
                image->Create(2, 2);
                return image;
            });
    }
    // The cache is one instance for the process, so a texture left behind would reach into later
    // tests. Materials local to a test body are gone by the time this runs.
    ~A3dTextures() override { EXPECT_EQ(cache.size(), 0u) << "a texture outlived its users"; }

    TextureCache& cache = TextureCache::instance();
    std::map<std::string, int> lookups;
};

// Only the last extension is cut, so "a.b.png" keeps "a.b", and a name without one stays whole.
// The folder is put in front as it is, including its slash.
TEST_F(A3dTextures, KeysAreTheFolderAndTheStem)
{
    EXPECT_EQ(TextureCache::key_of("tree.png", "data/anim/"), "data/anim/tree");
    EXPECT_EQ(TextureCache::key_of("tree.jpg", "data/anim/"), "data/anim/tree");
    EXPECT_EQ(TextureCache::key_of("a.b.png", ""), "a.b");
    EXPECT_EQ(TextureCache::key_of("tree", "x/"), "x/tree");
}

// "tree.png" and "tree.jpg" have the same key, "anim/tree", so the second material finds the first
// one's image without another lookup. The count is 2, one for each material, although the second
// holds the image both as image and as images[0].
TEST_F(A3dTextures, OneImagePerKeyFreedWithItsLastUser)
{
    auto first = std::make_unique<Material>();
    first->texture = "tree.png";
    first->load_textures(skin(), "anim/", TextureCache::report_in_log);
    auto second = std::make_unique<Material>();
    second->textures = {"tree.jpg", "a.b.png"};
    second->load_textures(skin(), "anim/", TextureCache::report_in_log);
    ASSERT_NE(first->image, nullptr);
    EXPECT_EQ(second->images[0], first->image);
    EXPECT_EQ(second->image, first->image);
    EXPECT_EQ(lookups["anim/tree"], 1);
    EXPECT_EQ(cache.references("anim/tree"), 2);
    first.reset();
    EXPECT_EQ(cache.references("anim/tree"), 1);
    EXPECT_NE(cache.find_texture("tree", "anim/"), nullptr);
    second.reset();
    // With the last material gone the entry itself is gone, so a look-up finds nothing.
    EXPECT_EQ(cache.find_texture("tree", "anim/"), nullptr);
}

// Copy construction and assignment each add a user: original, copy and assigned make 3. Once the
// first two are freed, the assigned one alone keeps the texture alive.
TEST_F(A3dTextures, CopiesCountAsUsers)
{
    auto original = std::make_unique<Material>();
    original->texture = "tree.png";
    original->load_textures(skin(), "", TextureCache::report_in_log);
    auto copy = std::make_unique<Material>(*original);
    Material assigned;
    assigned = *copy;
    EXPECT_EQ(cache.references("tree"), 3);
    original.reset();
    copy.reset();
    EXPECT_NE(cache.find_texture("tree", ""), nullptr);
    EXPECT_EQ(assigned.image, cache.find_texture("tree", ""));
    // A material that never loaded its textures releases none.
    {
        // Naming a texture does not count as using it. If the destructor released by name, the
        // count below would drop to 0 and take the texture from the assigned material.
        Material unloaded = Material();
        unloaded.texture = "tree.png";
    }
    EXPECT_EQ(cache.references("tree"), 1);
}

TEST_F(A3dTextures, MissesAreToldPerErrorMode)
{
    platform::FakeMessageBox boxes;
    platform::set_message_box(&boxes);
    // Keeps the materials of both rounds alive, because a silent miss is only remembered while it
    // has users.
    std::vector<std::unique_ptr<Material>> materials;
    for (int load = 0; load < 2; ++load)
        for (const int mode : {0, 1, 2})
        {
            Material& material = *materials.emplace_back(std::make_unique<Material>());
            material.texture = "gone_" + std::to_string(mode) + ".png";
            material.load_textures(skin(), "", mode);
            EXPECT_EQ(material.image, nullptr);
        }
    platform::set_message_box(nullptr);
    // Log and message box: looked up every time; silent: once, remembered while it has users.
    // (The skin tries each path twice: its language's variant, then as given.)
    EXPECT_EQ(lookups["gone_2"], 2);
    EXPECT_EQ(lookups["gone_0"], 2 * lookups["gone_2"]);
    EXPECT_EQ(lookups["gone_1"], 2 * lookups["gone_2"]);
    // Only mode 1 opens a box, once in each of the two rounds.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, "File :gone_1 not found!");
    EXPECT_EQ(boxes.shown[0].caption, "Error");
    materials.clear();
}

// Matches on the full texture name, extension included, in the single texture as well as in the
// list. Nothing was loaded beforehand, so the images start out empty.
TEST_F(A3dTextures, ReplaceTextureByName)
{
    Animation animation;
    animation.objects.reserve(2);
    animation.objects.emplace_back().material.texture = "tree.png";
    animation.objects.emplace_back().material.textures = {"leaf.png", "tree.png", "bark.png"};
    const auto replacement = std::make_shared<Zest::MemoryImage>();
    animation.replace_texture("nothing.png", replacement);
    // Even a name that matches nothing leaves the image list with one slot per texture name, here
    // 3, all ready to be filled by index.
    EXPECT_EQ(animation.objects[1].material.images.size(), 3u);
    EXPECT_EQ(animation.objects[0].material.image, nullptr);
    animation.replace_texture("tree.png", replacement);
    EXPECT_EQ(animation.objects[0].material.image, replacement);
    EXPECT_EQ(animation.objects[1].material.images[1], replacement);
    EXPECT_EQ(animation.objects[1].material.images[0], nullptr);
}

} // namespace
} // namespace tavok::lumo::a3d::test
