/*
 * Checks how the folders for data, settings, temporary and runtime files are chosen from
 * environment variables. The tests pass in a lookup function over a map, so the real environment
 * plays no part.
 */
#include "platform/files/SpecialFolders.h"

#include <gtest/gtest.h>
#include <map>

namespace
{

platform::XdgSpecialFolders folders_with(std::map<std::string, std::string> environment)
{
    // The lambda holds its own copy of the map, so the pointers it returns do not refer to the
    // parameter, which is gone after the return.
    return platform::XdgSpecialFolders(
        [environment](const char* name) -> const char*
        {
            const auto found = environment.find(name);
            return found == environment.end() ? nullptr : found->second.c_str();
        });
}

TEST(XdgSpecialFolders, VariablesWinAndHomeGivesTheDefaults)
{
    const auto set = folders_with({{"HOME", "/home/u"},
                                   {"XDG_DATA_HOME", "/data/"},
                                   {"XDG_CONFIG_HOME", "/cfg"},
                                   {"TMPDIR", "/scratch"},
                                   {"XDG_RUNTIME_DIR", "/run/user/7/"}});
    // A closing slash is removed from these folders, while the temporary folder always gets one.
    EXPECT_EQ(set.app_data_folder(), "/data");
    EXPECT_EQ(set.settings_folder(), "/cfg");
    EXPECT_EQ(set.temp_folder(), "/scratch/");
    EXPECT_EQ(set.runtime_folder(), "/run/user/7");

    // A relative path in a variable counts as unset, so the default under HOME is used.
    const auto defaults = folders_with({{"HOME", "/home/u/"}, {"XDG_DATA_HOME", "relative/ignored"}});
    EXPECT_EQ(defaults.app_data_folder(), "/home/u/.local/share");
    EXPECT_EQ(defaults.settings_folder(), "/home/u/.config");
    EXPECT_EQ(defaults.temp_folder(), "/tmp/");
    EXPECT_EQ(defaults.runtime_folder(), "/home/u/.config") << "locks fall back to the settings folder";
}

} // namespace
