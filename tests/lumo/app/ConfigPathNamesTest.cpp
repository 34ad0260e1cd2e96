/*
 * Runs config_paths on a table of executable paths and config names and compares the three
 * resulting paths as exact text. The user folder stays fixed at /home/u/data/, so differences
 * between rows come from the executable and the name alone.
 */
#include "lumo/app/ConfigPathNames.h"

#include <gtest/gtest.h>

namespace
{

TEST(ConfigPathNames, FilesBesideTheExecutableAndBelowTheUserFolder)
{
    // An empty name is filled from the executable only in the user file: sunvale.bin gives
    // sunvale_user.cfg.xml, while the other two become .cfg.xml and _user.cfg.xml. An empty
    // executable turns both of those into a bare _tavok.cfg.xml, whatever the name.
    const struct
    {
        const char* executable;
        const char* name;
        tavok::lumo::ConfigPaths expected;
    } cases[] = {
        {"/opt/game/bin/sunvale",
         "config",
         {"/opt/game/bin/config/config.cfg.xml", "/home/u/data/config/config_user.cfg.xml",
          "/opt/game/bin/config/config_user.cfg.xml"}},
        {"/opt/game/sunvale.bin",
         "",
         {"/opt/game/config/.cfg.xml", "/home/u/data/config/sunvale_user.cfg.xml",
          "/opt/game/config/_user.cfg.xml"}},
        // An executable in the root folder keeps its paths absolute.
        {"/sunvale",
         "config",
         {"/config/config.cfg.xml", "/home/u/data/config/config_user.cfg.xml",
          "/config/config_user.cfg.xml"}},
        {"sunvale",
         "config",
         {"config/config.cfg.xml", "/home/u/data/config/config_user.cfg.xml", "config/config_user.cfg.xml"}},
        {"", "config", {"_tavok.cfg.xml", "/home/u/data/config/config_user.cfg.xml", "_tavok.cfg.xml"}},
        {"", "", {"_tavok.cfg.xml", "/home/u/data/config/config_user.cfg.xml", "_tavok.cfg.xml"}},
    };
    for (const auto& c : cases)
    {
        const tavok::lumo::ConfigPaths paths =
            tavok::lumo::config_paths(c.executable, c.name, "/home/u/data/");
        EXPECT_EQ(paths.app_file, c.expected.app_file) << c.executable << " " << c.name;
        EXPECT_EQ(paths.user_file, c.expected.user_file) << c.executable << " " << c.name;
        EXPECT_EQ(paths.user_fallback_file, c.expected.user_fallback_file) << c.executable << " " << c.name;
    }
}

} // namespace
