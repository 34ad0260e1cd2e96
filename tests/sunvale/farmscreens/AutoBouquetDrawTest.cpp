/*
 * Draws the bouquet level indicator into a small off-screen picture and reads single pixels to
 * tell which of its images were painted. The fixture starts an application, writes plain coloured
 * PNG files and names them in the common properties; each test then builds a level and its
 * indicator, adds points and draws. The files and properties must be in place before that, and the
 * cached images are dropped before the files are deleted.
 */
#include "ScreenFixture.h"
#include "platform/ddraw/PngCapture.h"
#include "platform/system/Process.h"
#include "sunvale/farmscreens/AutoBouquetLevelControl.h"
#include "sunvale/game/AutoBouquetLevel.h"
#include "sunvale/images/ResourceManager.h"

#include <gtest/gtest.h>

namespace tavok::sunvale::farmscreens_test
{
namespace
{

constexpr uint32_t level_colour = 0xFF0000FFu;
constexpr uint32_t bar_colour = 0xFF00FF00u;
constexpr uint32_t complete_colour = 0xFFFF0000u;

// The indicator of location_1 with levels of 10 and 20 points: a level sign at (0, 0), an 80 x 10
// bar at (0, 20) and the complete picture, each a plain colour read from a file by the game's
// image cache.
class AutoBouquetDrawing : public ScreenFixture
{
protected:
    AutoBouquetDrawing()
    {
        // The game's image cache reads through a started application.
        process.executable = (home / "bin" / "sunvale").string();
        // Registered by pointer, so the destructor resets it to null before this member is gone.
        platform::set_process(&process);
        app.width = 800;
        app.height = 600;
        app.Init();
        const std::string level = picture("level", 20, 10, level_colour);
        const std::string bar = picture("bar", 80, 10, bar_colour);
        const std::string complete = picture("complete", 30, 30, complete_colour);
        const std::string config = "root/auto_bouquet_level/location_1";
        // Each number is the points needed for that level alone: 10 for the first and 20 more for
        // the second, 30 in all.
        put_common(config, "levels_array", "10 20");
        for (const char* k : {"/level_0", "/level_1"})
        {
            put_common(config + k, "level_image", level);
            put_common(config + k, "progress_image", bar);
            put_common(config + k, "progress_image_pos", "0; 20");
        }
        put_common(config + "/complete", "image", complete);
    }
    ~AutoBouquetDrawing() override
    {
        ResourceManager::instance()->clear();
        std::filesystem::remove_all(folder);
        platform::set_process(nullptr);
    }

    // The game reads its pictures by paths relative to its folder.
    std::string picture(const std::string& name, int width, int height, uint32_t argb)
    {
        // The file gets the .png ending, but the returned name leaves it out, and that is the form
        // the properties hold.
        std::filesystem::create_directories(folder);
        const std::string path = folder + "/" + name + ".png";
        platform::ddraw::save_png(path, width, height, std::vector<uint32_t>(size_t(width) * height, argb));
        return folder + "/" + name;
    }

    platform::FakeProcess process;
    // The process id keeps test processes running side by side from deleting each other's
    // pictures.
    const std::string folder = "farmscreens_pictures_" + std::to_string(getpid());
    void put_common(const std::string& set, const std::string& key, const std::string& value)
    {
        // Reuses a set that already exists, so several keys can be put into one set by separate
        // calls.
        lumo::LumoPropertyManager* common = registry.find_manager(lumo::common_property_manager_id);
        properties::Properties* found = common->find_properties(set);
        if (!found)
            found = common->create_properties(set);
        found->add_property(std::make_shared<properties::Property>(key, value));
    }
    // Every call starts from a cleared picture, so an alpha of 0 afterwards means that nothing was
    // painted there. The returned reference is to the member that at() reads.
    Zest::MemoryImage& draw(AutoBouquetLevelControl& indicator)
    {
        picture_.Create(100, 40);
        picture_.ClearBits();
        Zest::Graphics graphics(&picture_);
        indicator.on_draw(&graphics);
        return picture_;
    }
    uint32_t at(int x, int y) const
    {
        // The row length of 100 must match the width given to Create in draw().
        return const_cast<Zest::MemoryImage&>(picture_).GetBits()[y * 100 + x];
    }

    Zest::MemoryImage picture_;
};

TEST_F(AutoBouquetDrawing, TheBarShowsTheShareOfTheWayToTheNextLevel)
{
    AutoBouquetLevel level(nullptr, "location_1");
    AutoBouquetLevelControl indicator(&level);
    // 5 of 10 points is half the way, so 40 of the bar's 80 columns show: column 39 is painted and
    // column 40 is not. Row 25 lies inside the bar, which starts at row 20.
    level.add_points(5);
    draw(indicator);
    // Setting the lowest bit of each colour channel on both sides lets 0xFE pass for 0xFF after
    // blending.
    EXPECT_EQ(at(5, 5) | 0x010101u, level_colour | 0x010101u) << "the level's sign";
    EXPECT_NE(at(39, 25) >> 24, 0u) << "half of the 80 pixels";
    EXPECT_EQ(at(40, 25) >> 24, 0u);
    EXPECT_EQ(at(15, 35) >> 24, 0u) << "no complete picture";
}

TEST_F(AutoBouquetDrawing, OnlyTheCompletePictureShowsOnceEveryLevelIsReached)
{
    AutoBouquetLevel level(nullptr, "location_1");
    AutoBouquetLevelControl indicator(&level);
    level.add_points(30);
    ASSERT_TRUE(level.is_complete());
    draw(indicator);
    // Row 15 is below the 10 rows of the level sign and above the bar, so only the complete
    // picture can colour this pixel.
    EXPECT_NE(at(15, 15) >> 24, 0u);
    EXPECT_GT((at(15, 15) >> 16) & 0xFF, 0xF0u) << "red, the complete picture";
    // Column 50 is past the 30 columns of the complete picture, where only a bar would show.
    EXPECT_EQ(at(50, 25) >> 24, 0u) << "no bar";
}

} // namespace
} // namespace tavok::sunvale::farmscreens_test
