/*
 * Pins the exact relative paths of the data documents and the folders built from a given profile
 * path, all joined with forward slashes.
 */
#include "sunvale/settings/FileLocations.h"

#include <gtest/gtest.h>

namespace
{

using namespace tavok::sunvale;

TEST(FileLocations, DataDocumentsLieInTheDataFolder)
{
    EXPECT_EQ(xml_dir(), "xml");
    EXPECT_EQ(location_quests_path("location_5"), "xml/locations/location_5_quests.xml");
    EXPECT_EQ(location_file_path("location_5"), "xml/locations/location_5.xml");
    EXPECT_EQ(items_locations_path(), "xml/locations/items.xml");
    EXPECT_EQ(skills_locations_path(), "xml/locations/skills.xml");
    EXPECT_EQ(saved_games_dir("p/0"), "p/0/saved_games");
    // The two folders differ so that the result shows which one user_folder builds on: the first.
    const ProfilePaths paths("/u/pub/profiles", "/u/profiles");
    EXPECT_EQ(paths.user_folder("3"), "/u/pub/profiles/3");
}

} // namespace
