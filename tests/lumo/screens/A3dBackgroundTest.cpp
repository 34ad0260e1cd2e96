// The main menu's animated background as the build writes it (data/main_menu/farm.a3d): loaded
// through the loader and the skin, and drawn on both roads, the software one and SDL's renderer,
// on a real X server; both frames are saved as screenshots. (Beside the screens' tests: a first look-up
// through the skin fixes the process's base folders, which the engine application tests, run before
// this folder, set up for themselves.)
#include "../../zest/d3d/RoadFrames.h"
#include "../support/GlobalSkinFixture.h"
#include "lumo/a3d/Animation.h"
#include "lumo/a3d/AnimationBackground.h"
#include "lumo/a3d/AnimationLoader.h"
#include "lumo/a3d/AnimationRender.h"
#include "lumo/a3d/TextureCache.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "platform/XvfbServer.h"
#include "platform/ddraw/PngCapture.h"
#include "platform/shell/MessageBox.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/imagefile/ImageLib.h"
#include "zest/raster/RasterDrawTable.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>

namespace tavok::lumo::a3d::test
{
namespace
{

constexpr int kWidth = 800;
constexpr int kHeight = 600;
const std::string kData = std::string(SUNVALE_BINARY_DIR) + "/";
const std::string kScene = kData + "data/main_menu/farm.a3d";

std::shared_ptr<Zest::Image> LoadPicture(const std::string& path)
{
    const std::unique_ptr<ImageLib::Image> file = ImageLib::LoadImageFile(path, false);
    if (!file)
        return nullptr;
    auto image = std::make_shared<Zest::MemoryImage>();
    image->SetBits(file->GetBits(), file->GetWidth(), file->GetHeight());
    return image;
}

// The global skin over the common skin the game ships, reading pictures from the build's data.
class A3dSkin : public lumo::test::GlobalSkinFixture
{
protected:
    A3dSkin()
        : GlobalSkinFixture("<root><main_menu><backgroundA3D-image path=\"" + kData +
                            "data/main_menu/farm\"/></main_menu></root>")
    {
        for (Skin* each : {skin(), common_skin()})
            each->set_image_loader(LoadPicture);
    }
};

// Nothing the skin does not hold keeps a texture.
class A3dSampleScene : public A3dSkin
{
protected:
    ~A3dSampleScene() override { EXPECT_EQ(TextureCache::instance().size(), 0u); }
};

TEST_F(A3dSampleScene, LoadsWithEveryTextureAndPlaysForEver)
{
    ASSERT_TRUE(std::filesystem::exists(kScene)) << "build game_data first";
    const std::shared_ptr<Animation> farm = load_animation(kScene, TextureCache::report_in_log);
    ASSERT_NE(farm, nullptr);
    EXPECT_EQ(farm->objects.size(), 7u);
    for (const SceneObject& object : farm->objects)
    {
        EXPECT_NE(object.material.image, nullptr) << object.material.texture;
        for (const auto& image : object.material.images)
            EXPECT_NE(image, nullptr);
    }
    EXPECT_TRUE(farm->has_looping_controller());
    EXPECT_GT(farm->duration(), 0.0f);
    EXPECT_EQ(farm->named_position("sun", 0), math::Vector2<float>(720, 72));
    // The picture, farthest back, covers the screen exactly: pixel centres from 0 to 799 and 0 to 599;
    // the moving parts come and go beyond it.
    const math::Rect<float> box = farm->dimensions(3);
    EXPECT_LT(box.min().x(), -0.5f);
    const RenderChunk& picture = *farm->chunks().front();
    EXPECT_EQ(picture.material, &farm->objects[0].material);
    EXPECT_EQ(picture.vertices[0].x, -0.5f);
    EXPECT_EQ(picture.vertices[0].y, -0.5f);
    EXPECT_EQ(picture.vertices[1].x, 799.5f);
    EXPECT_EQ(picture.vertices[2].y, 599.5f);
    // A second animation shares the textures; they go with the last of both.
    std::shared_ptr<Animation> again = load_animation(kScene, TextureCache::report_in_log);
    EXPECT_EQ(again->objects[0].material.image, farm->objects[0].material.image);
    EXPECT_EQ(TextureCache::instance().references(kData + "data/main_menu/background"), 2);
    again.reset();
    EXPECT_EQ(TextureCache::instance().references(kData + "data/main_menu/background"), 1);
}

TEST_F(A3dSampleScene, IsTheMainMenusBackgroundAndMoves)
{
    Zest::RasterInitDrawTable();
    std::unique_ptr<Background3D> background =
        AnimationBackground::from_skin("root/main_menu/backgroundA3D-image");
    ASSERT_NE(background, nullptr);
    ASSERT_TRUE(background->has_animation());
    EXPECT_EQ(AnimationBackground::from_skin("root/elsewhere/backgroundA3D-image"), nullptr);
    Zest::MemoryImage first, later;
    for (Zest::MemoryImage* screen : {&first, &later})
    {
        screen->Create(kWidth, kHeight);
        screen->ClearBits();
        Zest::Graphics graphics(screen);
        background->draw(&graphics);
        background->advance_time(5);
    }
    // The menu's sign stands still; the sky changes as the clouds and the bird pass.
    EXPECT_EQ(first.GetBits()[260 * kWidth + 270] & 0xFFFFFF, later.GetBits()[260 * kWidth + 270] & 0xFFFFFF);
    int changed = 0;
    for (int i = 0; i < kWidth * 160; ++i)
        changed += first.GetBits()[i] != later.GetBits()[i];
    EXPECT_GT(changed, 1000);
}

// The main menu's scene cut short, in a folder of its own: the player is told which file is
// damaged, and the menu gets no background of its own so that its still picture is drawn.
class CutA3dScene : public lumo::test::GlobalSkinFixture
{
protected:
    CutA3dScene()
        : GlobalSkinFixture("<root><main_menu><backgroundA3D-image path=\"" + folder().string() +
                            "/farm\"/></main_menu></root>")
    {
        platform::set_message_box(&boxes);
    }
    ~CutA3dScene() override
    {
        platform::set_message_box(nullptr);
        std::filesystem::remove_all(folder());
    }
    static std::filesystem::path folder()
    {
        static const std::filesystem::path made = []
        {
            const std::filesystem::path path = std::filesystem::temp_directory_path() / "sunvale_cut_a3d";
            std::filesystem::create_directories(path);
            return path;
        }();
        return made;
    }

    platform::FakeMessageBox boxes;
};

TEST_F(CutA3dScene, IsToldByNameAndLeavesTheMenuItsStillPicture)
{
    ASSERT_TRUE(std::filesystem::exists(kScene)) << "build game_data first";
    std::ifstream in(kScene, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string scene = (folder() / "farm.a3d").string();
    for (const size_t kept : {size_t(0), size_t(6), whole.size() / 2, whole.size() - 1})
    {
        SCOPED_TRACE(kept);
        std::filesystem::create_directories(folder());
        std::ofstream(scene, std::ios::binary | std::ios::trunc) << whole.substr(0, kept);
        boxes.shown.clear();
        EXPECT_EQ(AnimationBackground::from_skin("root/main_menu/backgroundA3D-image"), nullptr);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_NE(boxes.shown[0].text.find(scene), std::string::npos) << boxes.shown[0].text;
    }
}

// After a first whole picture the background names the part that a later time changes: drawing
// only that part, or first some other part a widget asked for, gives the picture a whole draw gives.
TEST_F(A3dSampleScene, RedrawingOnlyTheChangedPartGivesTheWholePicture)
{
    Zest::RasterInitDrawTable();
    std::unique_ptr<Background3D> background =
        AnimationBackground::from_skin("root/main_menu/backgroundA3D-image");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->changed_area(), std::nullopt) << "nothing drawn yet";
    Zest::MemoryImage partial, whole;
    for (Zest::MemoryImage* screen : {&partial, &whole})
    {
        screen->Create(kWidth, kHeight);
        screen->ClearBits();
    }
    const auto draw = [&](Zest::MemoryImage& screen, const math::Rect<int>* part)
    {
        Zest::Graphics graphics(&screen);
        if (part)
            graphics.IntersectClipRect(part->min().x(), part->min().y(), part->width(), part->height());
        background->draw(&graphics);
    };
    draw(partial, nullptr);
    ASSERT_EQ(background->changed_area(), math::Rect<int>()) << "the same time changes nothing";

    struct Step
    {
        float seconds;
        // A part some other widget has drawn meanwhile, or none.
        math::Rect<int> other;
    };
    const Step steps[] = {
        {0.1f, {}},
        {0.1f, {300, 300, 420, 350}},     // where nothing moves
        {2.0f / 3, {600, 220, 700, 280}}, // the flag, half its round of pictures away
        {0.1f, {0, 0, 400, 70}},          // across the sky, over half of what moves
        {0.35f, {}},
        {3.0f, {600, 0, 800, 150}}, // over the sun alone
        {17.0f, {}},
    };
    for (const Step& step : steps)
    {
        // The other part shows a time between the two pictures.
        background->advance_time(step.seconds / 2);
        if (!step.other.is_empty())
            draw(partial, &step.other);
        background->advance_time(step.seconds / 2);
        const std::optional<math::Rect<int>> area = background->changed_area();
        ASSERT_TRUE(area.has_value());
        const math::Rect<int> shown = area->intersection({0, 0, kWidth, kHeight});
        if (step.other.is_empty())
        {
            EXPECT_LT(shown.width() * shown.height(), kWidth * kHeight / 2) << "only the sky moves";
        }
        draw(partial, &*area);
        draw(whole, nullptr);
        int off = 0;
        for (int i = 0; i < kWidth * kHeight; ++i)
            off += partial.GetBits()[i] != whole.GetBits()[i];
        EXPECT_EQ(off, 0) << "after " << step.seconds << " s";
        EXPECT_EQ(background->changed_area(), math::Rect<int>());
    }
}

// The skin's own look-ups: an animation by path, cached (a failed one too) unless asked not to,
// and a new instance per node, without animation where the node names none.
TEST_F(A3dSkin, CachesAnimationsByPathAndMakesAnInstancePerNode)
{
    Skin& common = *common_skin();
    const std::shared_ptr<Animation> first = common.get_a3d_animation(kScene);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(common.get_a3d_animation(kScene), first);
    EXPECT_NE(common.get_a3d_animation(kScene, true), nullptr);
    EXPECT_EQ(common.get_a3d_animation(kData + "data/main_menu/none.a3d"), nullptr);

    const std::shared_ptr<AnimationRender> none =
        common.a3d_animation_at("root/elsewhere/backgroundA3D-image");
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->has_animation());
    EXPECT_NE(common.a3d_animation_at("root/elsewhere/backgroundA3D-image"), none) << "never shared";
}

TEST_F(A3dSampleScene, SameFrameInSoftwareAndThroughSdlsRenderer)
{
    const XvfbServer server("1024x768x24");
    ASSERT_TRUE(server.available() || !xvfb_required()) << server.failure();
    if (!server.available())
        GTEST_SKIP() << server.failure() << ": the two roads are not compared";
    const X11LeakPause pause;
    Zest::RasterInitDrawTable();
    const std::shared_ptr<Animation> farm = load_animation(kScene, TextureCache::report_in_log);
    ASSERT_NE(farm, nullptr);
    const float time = 12.25f;
    const auto draw = [&](Zest::Image& screen, Zest::ImageHost*)
    {
        Zest::Graphics graphics(&screen);
        farm->render_at(graphics, 0, 0, time, 1, Zest::Color(255, 255, 255, 255), -1);
    };
    const std::vector<uint32_t> software = road_test::SoftwareFrame(kWidth, kHeight, draw);
    const std::vector<uint32_t> hardware = road_test::RendererFrame(kWidth, kHeight, draw);
    ASSERT_EQ(hardware.size(), software.size());

    const std::filesystem::path folder = std::filesystem::path(SUNVALE_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    platform::ddraw::save_png((folder / "a3d_main_menu_software.png").string(), kWidth, kHeight, software);
    platform::ddraw::save_png((folder / "a3d_main_menu_sdl_renderer.png").string(), kWidth, kHeight,
                              hardware);
    const int off = road_test::PixelsOff(software, hardware, 24);
    // Rounding at the edges of the moving parts may differ a little: the picture is the same.
    EXPECT_LT(off, static_cast<int>(software.size()) / 100) << "pixels off by more than 24";
    // The menu's sign, where the scripted runs look for the main menu.
    for (const std::vector<uint32_t>* frame :
         {&software, static_cast<const std::vector<uint32_t>*>(&hardware)})
    {
        const uint32_t sign = (*frame)[260 * kWidth + 270];
        EXPECT_NEAR(road_test::Channel(sign, 16), 176, 30);
        EXPECT_NEAR(road_test::Channel(sign, 8), 124, 30);
        EXPECT_NEAR(road_test::Channel(sign, 0), 68, 30);
    }
}

} // namespace
} // namespace tavok::lumo::a3d::test
