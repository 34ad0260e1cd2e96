/*
 * Checks how the settings are read, completed, written back and logged, using real files in a
 * temporary directory. Each test fills a ConfigPaths with an application file, a user file and a
 * fallback for the user file, and decides which of them exist. load_configuration sets values that
 * free getters such as app_dt() return, so the tests that read them load first. read_configuration
 * and write_configuration are also driven directly, where the log, the list of damaged files or
 * the files left on disk matter.
 */
#include "lumo/config/GlobalConfig.h"

#include "lumo/config/ConfigFile.h"
#include "support/ReplacementLeftover.h"
#include "tavok/log/LogTestSupport.h"
#include "tavok/properties/TempFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavok::lumo
{
namespace
{

using namespace tavok::test;

TEST(GlobalConfig, TheFirstRunWritesEveryKeyWithItsDefault)
{
    const TempDir dir;
    const ConfigPaths paths{dir.path("exe/config/config.cfg.xml"),
                            dir.path("data/config/config_user.cfg.xml"),
                            dir.path("exe/config/config_user.cfg.xml")};
    // Whatever loading writes to stderr is captured and dropped, so complaints about the absent
    // files do not clutter the test output.
    testing::internal::CaptureStderr();
    load_configuration(paths);
    testing::internal::GetCapturedStderr();

    // The whole text is compared, so key order, indentation and CRLF line ends are all fixed here.
    // dt shows the float nearest to 0.032 with nine significant digits, 0.0320000015, which is
    // enough to read back the same float.
    EXPECT_EQ(read_file(paths.app_file), "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                                         "<root>\r\n"
                                         "  <app\r\n"
                                         "    dt=\"0.0320000015\"\r\n"
                                         "    use_visual_property_holders=\"false\"\r\n"
                                         "    mouse_hover_time=\"-1\"/>\r\n"
                                         "  <debug\r\n"
                                         "    use_patches=\"true\"\r\n"
                                         "    show_load_progress=\"true\"\r\n"
                                         "    disable_log=\"true\"\r\n"
                                         "    cheats_enabled=\"false\"\r\n"
                                         "    debug_quests=\"false\"\r\n"
                                         "    product_placement=\"false\"/>\r\n"
                                         "</root>\r\n");
    EXPECT_EQ(read_file(paths.user_file), "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                                          "<root>\r\n"
                                          "  <options\r\n"
                                          "    music_volume=\"50\"\r\n"
                                          "    sound_volume=\"100\"\r\n"
                                          "    full_screen=\"true\"\r\n"
                                          "    acceleration=\"true\"\r\n"
                                          "    custom_cursor=\"true\"\r\n"
                                          "    game_warnings=\"true\"\r\n"
                                          "    show_capacity=\"1\"\r\n"
                                          "    debug_fast_upgrade=\"false\"/>\r\n"
                                          "</root>\r\n");
    EXPECT_EQ(app_dt(), 0.032f);
    EXPECT_TRUE(use_patches());
    EXPECT_EQ(music_volume(), 50);

    // The setters change the values in memory, and save_user_configuration then puts them in the
    // user file.
    set_music_volume(30);
    set_full_screen(false);
    EXPECT_TRUE(save_user_configuration(paths));
    const std::string saved = read_file(paths.user_file);
    EXPECT_NE(saved.find("music_volume=\"30\""), std::string::npos);
    // A flag changed through its setter is stored as 0, while the untouched defaults above are
    // spelled true and false.
    EXPECT_NE(saved.find("full_screen=\"0\""), std::string::npos);
}

TEST(GlobalConfig, TheRunningCopyRemovesTheLeftoversOfRunsThatDiedAndNoCopyOfThePlayers)
{
    const TempDir dir;
    const ConfigPaths paths{dir.path("exe/config.cfg.xml"), dir.path("data/config_user.cfg.xml"),
                            dir.path("exe/config_user.cfg.xml")};
    write_file(paths.user_file, "<root><options music_volume=\"20\"/></root>");
    // The name of this copy begins with the user file's name, so a cleanup that matched on that
    // prefix alone would delete it.
    const std::string copy = paths.user_file + ".backup";
    write_file(copy, "the player's own");
    // Two leftovers belong to the user file and one to the application file, so a cleanup that
    // stops after its first find, or looks at one file only, fails.
    const std::string leftovers[] = {replacement_leftover(paths.user_file),
                                     replacement_leftover(paths.user_file),
                                     replacement_leftover(paths.app_file)};
    // The check covers the state after both reading and writing; it does not tell which of the two
    // removes the leftovers.
    write_configuration(paths, read_configuration(paths));
    for (const std::string& leftover : leftovers)
        EXPECT_FALSE(std::filesystem::exists(leftover)) << leftover;
    EXPECT_EQ(read_file(copy), "the player's own");
}

TEST(GlobalConfig, AHandEditedFileIsReadCompletedAndRepaired)
{
    const TempDir dir;
    const ConfigPaths paths{dir.path("config.cfg.xml"), dir.path("user/config_user.cfg.xml"),
                            dir.path("config_user.cfg.xml")};
    // This file has one valid number, one valid flag, one flag that is no boolean, and lacks the
    // other keys.
    write_file(paths.app_file,
               "<root><app dt=\"0.05\"/><debug use_patches=\"false\" cheats_enabled=\"maybe\"/></root>");
    // Only the fallback exists for the user settings; the user file itself is absent.
    write_file(paths.user_fallback_file, "<root><options music_volume=\"20\"/></root>");
    load_configuration(paths);

    EXPECT_EQ(app_dt(), 0.05f);
    EXPECT_FALSE(use_patches());
    // "maybe" cannot be read as a boolean, so the default, false, applies. The same default then
    // replaces the bad text in the file as 0.
    EXPECT_FALSE(cheats_enabled());
    EXPECT_TRUE(show_load_progress());
    EXPECT_EQ(music_volume(), 20);
    EXPECT_EQ(sound_volume(), 100);
    const std::string app = read_file(paths.app_file);
    EXPECT_NE(app.find("cheats_enabled=\"0\""), std::string::npos) << app;
    // A readable value keeps its handwritten form. Written afresh with nine digits, 0.05f would
    // become 0.0500000007 and this search would miss it.
    EXPECT_NE(app.find("dt=\"0.05\""), std::string::npos) << app;
    // What came from the fallback ends up in the user file, so the next start finds it there.
    EXPECT_NE(read_file(paths.user_file).find("music_volume=\"20\""), std::string::npos);
}

// The log written while the configuration loads from the paths, and the files it found damaged.
std::string log_of_loading(const ConfigPaths& paths, std::vector<std::string>& damaged)
{
    // The log text is shared by the whole process and still holds what earlier tests logged, so
    // its length before loading marks where the new part begins.
    const std::string before = global_log_text();
    testing::internal::CaptureStderr();
    read_configuration(paths, &damaged);
    testing::internal::GetCapturedStderr();
    const std::string after = global_log_text();
    // substr throws when its start lies past the end; the minimum yields an empty result instead
    // if the log has become shorter.
    return after.substr(std::min(before.size(), after.size()));
}

TEST(GlobalConfig, AFileThatDoesNotLoadIsLoggedAndTheUserFileOnlyWhenItsFallbackFailsToo)
{
    const std::string good = "<root><options music_volume=\"20\"/></root>";
    // The text stops inside the options tag, so it cannot be parsed as XML.
    const std::string broken = "<root><options music_volume=\"20\"";
    struct Case
    {
        const char* what;
        const char* app;
        const char* user;
        const char* fallback; // null: no such file
        bool app_logged;
        bool user_logged;
        // File names without a folder, because every case runs in its own temporary directory.
        std::vector<std::string> damaged;
    };
    // A file counts as damaged only if it exists and does not parse, so a first start logs both
    // messages yet lists nothing. A damaged user file is listed even when its fallback loads,
    // though the user message is then not logged.
    const std::vector<Case> cases = {
        {"a first start", nullptr, nullptr, nullptr, true, true, {}},
        {"every file there", "<root/>", good.c_str(), nullptr, false, false, {}},
        {"the user file from its fallback", "<root/>", nullptr, good.c_str(), false, false, {}},
        {"only the user file", nullptr, good.c_str(), nullptr, true, false, {}},
        {"a damaged user file", "<root/>", broken.c_str(), nullptr, false, true, {"user.cfg.xml"}},
        {"a damaged user file with its fallback",
         "<root/>",
         broken.c_str(),
         good.c_str(),
         false,
         false,
         {"user.cfg.xml"}},
        {"a damaged application file", broken.c_str(), good.c_str(), nullptr, true, false, {"app.cfg.xml"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const TempDir dir;
        const ConfigPaths paths{dir.path("app.cfg.xml"), dir.path("user.cfg.xml"),
                                dir.path("fallback.cfg.xml")};
        // A null text leaves the file uncreated, which differs from a file with broken content.
        if (c.app)
            write_file(paths.app_file, c.app);
        if (c.user)
            write_file(paths.user_file, c.user);
        if (c.fallback)
            write_file(paths.user_fallback_file, c.fallback);
        std::vector<std::string> damaged;
        const std::string log = log_of_loading(paths, damaged);
        EXPECT_EQ(log.find("Cannot load application configuration file\n") != std::string::npos, c.app_logged)
            << log;
        EXPECT_EQ(log.find("Cannot load user configuration file\n") != std::string::npos, c.user_logged)
            << log;
        std::vector<std::string> expected;
        for (const std::string& name : c.damaged)
            expected.push_back(dir.path(name));
        EXPECT_EQ(damaged, expected);
    }
}

} // namespace
} // namespace tavok::lumo
