#include "sunvale/shell/GameMain.h"

#include "GameMainFixture.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/xml/Document.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "platform/files/FullDisk.h"
#include "platform/window/FakeWindowSystem.h"
#include "sunvale/cursor/CursorManager.h"
#include "sunvale/game/DifficultParams.h"
#include "sunvale/game/Game.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/images/ResourceManager.h"
#include "sunvale/profiles/User.h"
#include "sunvale/profiles/UserManager.h"
#include "sunvale/saves/SavedGames.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/settings/FileLocations.h"
#include "sunvale/shell/App.h"
#include "tavok/log/LogChannel.h"
#include "tavok/log/LogChannelFlags.h"
#include "tavok/log/LogStream.h"
#include "tavok/screens/Screen.h"
#include "zest/app/AppSettings.h"
#include "zest/app/AppTestSupport.h"
#include "zest/pak/PakTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace tavok::sunvale;

// What the first screen saw of the started program on its first step.
struct Seen
{
    bool skin = false;
    std::wstring skin_title;
    std::wstring app_title;
    bool lang_read_only = false;
    bool common_read_only = false;
    bool cursor_enabled = false;
    size_t cursors = 0;
    bool normal_cursor_image = false;
    int normal_offset_x = 0;
    double music_volume = 0;
    double sfx_volume = 0;
    std::string profiles;
    bool windowed = false;
    float casual_buy_price = 0;
    int icon_width = 0;
    std::vector<uint32_t> icon;
};

// Records the start-up on its first step, then leaves the stack empty or throws.
class ProbeScreen : public tavok::screens::Screen
{
public:
    ProbeScreen(GameSession& session, Seen& seen, bool fail)
        : Screen(session.app()->screen_system()), session_(session), seen_(seen), fail_(fail)
    {
    }

    void on_calculate() override
    {
        App& app = *session_.app();
        seen_.skin = tavok::lumo::skin() && tavok::lumo::common_skin();
        if (seen_.skin)
            seen_.skin_title = tavok::lumo::skin()->text("root/app/@title");
        seen_.app_title = app.title;
        seen_.lang_read_only = tavok::lumo::lang_property_manager()->is_read_only();
        seen_.common_read_only = tavok::lumo::common_property_manager()->is_read_only();
        seen_.cursor_enabled = app.cursor_manager().enabled();
        seen_.cursors = app.cursor_manager().cursors().size();
        if (const CursorManager::CursorData* current = app.cursor_manager().current())
        {
            seen_.normal_cursor_image = current->image != nullptr;
            seen_.normal_offset_x = current->offset.x();
        }
        seen_.music_volume = app.GetMusicVolume();
        seen_.sfx_volume = app.GetSfxVolume();
        seen_.profiles = profiles_dir();
        seen_.windowed = app.windowIsWindowed;
        if (const DifficultParams* difficulty = DifficultParams::instance())
            seen_.casual_buy_price = difficulty->buy_price_k();
        const auto& windows = dynamic_cast<const platform::FakeWindowSystem&>(app.Windows());
        seen_.icon_width = windows.icon_width;
        seen_.icon = windows.icon;
        if (fail_)
            throw std::runtime_error("the probe fails");
        screen_system().pop_screen();
    }

private:
    GameSession& session_;
    Seen& seen_;
    bool fail_;
};

// The game on fake windows, run in the folder of the generated data with its own user folders.
class GameMainTest : public shell_test::GameMainFixture
{
protected:
    int run(bool fail)
    {
        const auto push_probe = [&](GameSession& session) -> std::unique_ptr<tavok::screens::Screen>
        {
            auto probe = std::make_unique<ProbeScreen>(session, seen, fail);
            session.app()->screen_system().push_screen(probe.get());
            return probe;
        };
        return game_main(app_test::FakeServices(home), push_probe);
    }

    // The archives' faults are the process's: none is left from another test.
    paktest::FreshProcessPak pak;
    Seen seen;
};

TEST_F(GameMainTest, StartsInOrderAndEndsWhenTheStackIsEmpty)
{
    ASSERT_TRUE(fs::exists("xml/en/skin_en.xml")) << "the generated data is missing";
    EXPECT_EQ(run(false), 0);
    EXPECT_TRUE(seen.skin);
    EXPECT_EQ(seen.skin_title, L"Sunvaletide");
    EXPECT_EQ(seen.app_title, L"Sunvaletide");
    EXPECT_TRUE(seen.lang_read_only) << "patches are on by default";
    EXPECT_TRUE(seen.common_read_only);
    EXPECT_TRUE(seen.cursor_enabled) << "the drawn cursor is on by default";
    EXPECT_EQ(seen.cursors, 10u);
    EXPECT_TRUE(seen.normal_cursor_image);
    EXPECT_EQ(seen.normal_offset_x, -1) << "the offset comes from the common property file";
    EXPECT_DOUBLE_EQ(seen.music_volume, 0.5);
    EXPECT_DOUBLE_EQ(seen.sfx_volume, 1.0);
    EXPECT_FALSE(seen.windowed) << "full screen by default";
    EXPECT_FLOAT_EQ(seen.casual_buy_price, 0.9f) << "the difficulty table is read and installed for the loop";
    EXPECT_EQ(DifficultParams::instance(), nullptr) << "and taken down after it";
    EXPECT_EQ(seen.icon_width, 32) << "the window shows the game's icon";
    ASSERT_EQ(seen.icon.size(), 32u * 32u);
    EXPECT_EQ(seen.icon[16 * 32 + 4] >> 24, 0xFFu) << "the sun is opaque";
    EXPECT_EQ(seen.icon[0] >> 24, 0u) << "its corners are clear";
    EXPECT_EQ(seen.profiles, home + "/data/tavolabs07/sunvaletide/sunvale/profiles");
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(tavok::lumo::skin(), nullptr) << "the skins are released at exit";
    EXPECT_FALSE(ResourceManager::instance()->has_group("cursor")) << "the image cache is emptied";
    EXPECT_TRUE(fs::exists(home + "/data/tavolabs07/sunvaletide/sunvale/config/config_user.cfg.xml"));
}

TEST_F(GameMainTest, TheOptionsOfTheUserFileTakeEffect)
{
    const fs::path user_file = home + "/data/tavolabs07/sunvaletide/sunvale/config/config_user.cfg.xml";
    fs::create_directories(user_file.parent_path());
    std::ofstream(user_file)
        << "<?xml version=\"1.0\"?>\n<root>\n  <options full_screen=\"0\" custom_cursor=\"0\" "
           "music_volume=\"20\" sound_volume=\"70\"/>\n</root>\n";
    EXPECT_EQ(run(false), 0);
    EXPECT_TRUE(seen.windowed);
    EXPECT_FALSE(seen.cursor_enabled);
    EXPECT_EQ(seen.cursors, 0u);
    EXPECT_DOUBLE_EQ(seen.music_volume, 0.2);
    EXPECT_DOUBLE_EQ(seen.sfx_volume, 0.7);
}

TEST_F(GameMainTest, AnOptionsFileCutBetweenTwoElementsIsToldAndSetAside)
{
    const fs::path user_file = home + "/data/tavolabs07/sunvaletide/sunvale/config/config_user.cfg.xml";
    fs::create_directories(user_file.parent_path());
    const std::string cut = "<?xml version=\"1.0\"?>\n<root>\n  <options music_volume=\"20\"/>\n";
    std::ofstream(user_file) << cut;
    EXPECT_EQ(run(false), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(user_file.string()), std::string::npos) << boxes.shown[0].text;
    EXPECT_DOUBLE_EQ(seen.music_volume, 0.5) << "nothing half read is used";
    std::ifstream aside(user_file.string() + ".bad");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), cut) << "the player's file is kept";
}

TEST_F(GameMainTest, AnEscapingErrorShowsOneBoxAndShutsDownInOrder)
{
    // The default info channel has written: the box lists the log's last lines. An earlier run in
    // this process switched the log off, so the first thresholds are put back for that line.
    tavok::log_global_filter() = tavok::LogChannelFlags();
    tavok::log_default_flags() = tavok::LogChannelFlags();
    tavok::copy_log_defaults_to_table();
    tavok::default_info_log.line_named("probe") << "the probe is about to fail" << std::endl;
    EXPECT_EQ(run(true), 1);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "std::runtime_error") << "the fault's type";
    const std::string& text = boxes.shown[0].text;
    const std::string heading =
        "the probe fails\n\nRecent log entries (\"" + tavok::global_log()->buffer().file_name() + "\"):\n";
    ASSERT_EQ(text.rfind(heading, 0), 0u) << text;
    // The log's last lines follow, the probe's own among them.
    EXPECT_NE(text.find("[probe] the probe is about to fail\n"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n") << text;
    EXPECT_EQ(tavok::lumo::skin(), nullptr);
    EXPECT_EQ(DifficultParams::instance(), nullptr) << "cleared when an error leaves the loop";
    EXPECT_TRUE(fs::exists(home + "/data/tavolabs07/sunvaletide/sunvale/config/config_user.cfg.xml"))
        << "the options are still written";
}

// A new player's new game, as Play starts it: the run's end would save it.
class NewGameScreen : public tavok::screens::Screen
{
public:
    explicit NewGameScreen(GameSession& session) : Screen(session.app()->screen_system()), session_(session)
    {
    }

    void on_calculate() override
    {
        session_.start(session_.users().create_user("Bob"));
        session_.saved_games()->new_game("adventure");
        screen_system().pop_screen();
    }

private:
    GameSession& session_;
};

std::string read_whole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What the window's close should write, and what was there before the disk filled.
struct CloseFiles
{
    std::string profile;
    std::string autosave;
    std::string good_autosave;
};

// A new game saved once (the last good autosave), then the disk fills and the window closes.
class DiskFillsScreen : public tavok::screens::Screen
{
public:
    DiskFillsScreen(GameSession& session, std::optional<FullDisk>& disk, CloseFiles& files)
        : Screen(session.app()->screen_system()), session_(session), disk_(disk), files_(files)
    {
    }

    void on_calculate() override
    {
        const std::shared_ptr<User> user = session_.users().create_user("Ann");
        session_.start(user);
        session_.saved_games()->new_game("adventure");
        session_.save();
        files_.profile = ProfilePaths::current().user_file(user->folder());
        files_.autosave = session_.saved_games()->autosave_path("adventure");
        files_.good_autosave = read_whole(files_.autosave);
        disk_.emplace();
        screen_system().pop_screen();
    }

private:
    GameSession& session_;
    std::optional<FullDisk>& disk_;
    CloseFiles& files_;
};

// The window's close writes the profile and the autosave, both before the player is told: one
// box names each file that was not written, and the last good autosave is kept.
TEST_F(GameMainTest, AFullDiskAtTheCloseTellsTheProfileAndTheAutosaveNotWritten)
{
    std::optional<FullDisk> disk;
    CloseFiles files;
    const auto push = [&](GameSession& session) -> std::unique_ptr<tavok::screens::Screen>
    {
        auto screen = std::make_unique<DiskFillsScreen>(session, disk, files);
        session.app()->screen_system().push_screen(screen.get());
        return screen;
    };
    const int status = game_main(app_test::FakeServices(home), push);
    disk.reset();
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(files.good_autosave.empty()) << "the game was saved before the disk filled";
    std::vector<std::string> told;
    for (const auto& box : boxes.shown)
        if (box.text.find(files.profile) != std::string::npos ||
            box.text.find(files.autosave) != std::string::npos)
            told.push_back(box.text);
    ASSERT_EQ(told.size(), 1u) << "one box, shown once both were tried";
    for (const std::string& file : {files.profile, files.autosave})
        EXPECT_NE(told[0].find("\"" + file + "\" was not written"), std::string::npos) << told[0];
    EXPECT_EQ(read_whole(files.autosave), files.good_autosave) << "the last good autosave is kept";
}

// The data copied into a folder of the test's home, where a game runs: the generated pictures
// and sounds linked, the XML files copied so that a case may change one.
fs::path copy_data(const std::string& home, const std::vector<std::string>& linked, bool xml_folder)
{
    const fs::path built(SUNVALE_BINARY_DIR);
    const fs::path data = fs::path(home) / "game";
    fs::remove_all(data);
    fs::create_directories(data);
    for (const std::string& link : linked)
        fs::create_symlink(built / link, data / link);
    if (xml_folder)
        fs::copy(built / "xml", data / "xml", fs::copy_options::recursive);
    return data;
}

// A run in the data folder, as the program's main runs it: 0, or 1 after a fault it told. The run
// reads its files through the file layer given, else through a fresh one.
int run_in(const fs::path& data, const std::string& home, const FirstScreen& first_screen,
           std::unique_ptr<Zest::PakInterface> files = nullptr)
{
    // The executable's folder, where a run writes the application configuration: the framework
    // would go there as to the data folder.
    fs::remove_all(home + "/bin");
    fs::current_path(data);
    int status = 0;
    {
        paktest::FreshProcessPak pak;
        if (files)
        {
            Zest::gPakInterfaceInstance.reset();
            Zest::gPakInterfaceInstance = std::move(files);
            // Made before the run's fresh one was withdrawn: published now.
            Zest::PublishPakInterface(Zest::gPakInterfaceInstance.get());
        }
        try
        {
            status = game_main(app_test::FakeServices(home), first_screen);
        }
        catch (const std::exception& error)
        {
            report_fatal_fault(error);
            status = 1;
        }
    }
    fs::current_path(SUNVALE_BINARY_DIR);
    return status;
}

template <class FirstScreenType> FirstScreen pushing()
{
    return [](GameSession& session) -> std::unique_ptr<tavok::screens::Screen>
    {
        auto screen = std::make_unique<FirstScreenType>(session);
        session.app()->screen_system().push_screen(screen.get());
        return screen;
    };
}

// What the start cannot read is told, naming the archive, and no game is played or saved from
// the half that was read: a cut archive, a missing one.
TEST_F(GameMainTest, AnUnreadableArchiveIsToldByNameAndNoGameIsSaved)
{
    const fs::path built(SUNVALE_BINARY_DIR);
    const auto cut_in_half = [&built](const fs::path& data, const std::string& name)
    {
        const std::string whole = read_whole(built / name);
        ASSERT_GT(whole.size(), 1000u) << "the generated data is missing";
        std::ofstream(data / name, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 2);
    };
    const struct
    {
        std::string named;
        std::vector<std::string> linked;
        std::function<void(const fs::path&)> make;
        // Also in the box: the file behind an archive's fault.
        std::string also;
    } cases[] = {
        // The language is named inside the archive: the box names that file, not one made up from
        // a language never read.
        {"xml.pak",
         {"data", "main.pak"},
         [&](const fs::path& data) { cut_in_half(data, "xml.pak"); },
         "\"xml/language_id.xml\""},
        {"main.pak", {"xml.pak"}, [](const fs::path&) {}, ""},
        {"main.pak", {"xml.pak"}, [&](const fs::path& data) { cut_in_half(data, "main.pak"); }, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.named);
        fs::remove_all(home + "/data");
        const fs::path data = copy_data(home, c.linked, false);
        c.make(data);
        boxes.shown.clear();
        EXPECT_EQ(run_in(data, home, pushing<NewGameScreen>()), 1);
        ASSERT_FALSE(boxes.shown.empty());
        EXPECT_NE(boxes.shown[0].text.find(c.named), std::string::npos) << boxes.shown[0].text;
        EXPECT_NE(boxes.shown[0].text.find(c.also), std::string::npos) << boxes.shown[0].text;
        bool saved = false;
        if (fs::exists(home + "/data"))
            for (const auto& entry : fs::recursive_directory_iterator(home + "/data"))
                saved = saved || entry.path().extension() == ".game";
        EXPECT_FALSE(saved) << "no game is saved from half the data";
    }
}

// A player's game saved standing on the farm of location 2, whose town it has met.
class SaveInLocation2Screen : public tavok::screens::Screen
{
public:
    explicit SaveInLocation2Screen(GameSession& session)
        : Screen(session.app()->screen_system()), session_(session)
    {
    }

    void on_calculate() override
    {
        session_.start(session_.users().create_user("Ann"));
        session_.saved_games()->new_game("adventure");
        Game& game = *session_.game();
        game.open_location("location_2");
        game.set_location("location_2");
        game.town("location_2");
        game.enter_farm();
        session_.save();
        screen_system().pop_screen();
    }

private:
    GameSession& session_;
};

// Continue of the last player's game: the road back to location 2.
class ContinueScreen : public tavok::screens::Screen
{
public:
    explicit ContinueScreen(GameSession& session) : Screen(session.app()->screen_system()), session_(session)
    {
    }

    void on_calculate() override
    {
        session_.start(session_.users().load_user(session_.users().last_user()));
        session_.saved_games()->load_autosave("adventure");
        screen_system().pop_screen();
    }

private:
    GameSession& session_;
};

// Every file below a folder with its bytes.
std::map<fs::path, std::string> files_below(const fs::path& folder)
{
    std::map<fs::path, std::string> files;
    if (fs::exists(folder))
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files[entry.path()] = read_whole(entry.path());
    return files;
}

// Each data file the game needs, missing, cut short or holding nothing, is refused at the start by
// its name and its fault, before anything is written: the player's profile, options and saves stay
// as they were, none renamed, moved or hidden. The files of location 2 are met on the road back to
// a game saved there, the others on a new game.
TEST_F(GameMainTest, EachDataFileMissingCutOrEmptyIsRefusedByNameAndNothingIsWritten)
{
    const fs::path data = copy_data(home, {"data", "main.pak"}, true);
    ASSERT_EQ(run_in(data, home, pushing<SaveInLocation2Screen>()), 0);
    ASSERT_TRUE(boxes.shown.empty()) << boxes.shown[0].text;
    const std::map<fs::path, std::string> player_files = files_below(home + "/data");
    const auto autosave =
        std::find_if(player_files.begin(), player_files.end(),
                     [](const auto& file) { return file.first.filename() == "autosave.game"; });
    ASSERT_NE(autosave, player_files.end()) << "the game was saved";
    const std::map<fs::path, std::string> settings = files_below(home + "/settings");

    // Each file with its element, the attribute that names a part of paths, and the first of what
    // the game cannot play without that a file holding only what the game does not read lacks:
    // the map's towns, the menu's labels, the texts, the main menu's look, the farm's stores.
    const struct
    {
        std::string file;
        std::string element;
        std::string name_attribute;
        std::string lacking;
    } needed[] = {
        {"xml/language_id.xml", "language", "lang", "language/@lang"},
        {"xml/publisher.xml", "path", "folder", "path/@folder"},
        {"xml/properties.xml", "root", "", "root/global_map"},
        {"xml/properties_en.xml", "root", "", "root/main_menu"},
        {"xml/locations/items.xml", "weapons", "", "items"},
        {"xml/locations/skills.xml", "exp_levels", "", "character"},
        {"xml/en/en.xml", "root", "", "root/app"},
        {"xml/en/skin_en.xml", "root", "", "root/main_menu"},
        {"xml/common_skin.xml", "root", "", "root/tooltip"},
        {"xml/resource.xml", "ResourceManifest", "", "ResourceManifest/Resources"},
        {"xml/resource_en.xml", "ResourceManifest", "", "ResourceManifest/Resources"},
        {"xml/locations/location_1.xml", "farm", "", "farm/product_storage"},
        {"xml/locations/location_1_quests.xml", "quests", "", "quests/*/sub_quests/*"},
        {"xml/locations/location_2.xml", "farm", "", "farm/product_storage"},
        {"xml/locations/location_2_quests.xml", "quests", "", "quests/*/sub_quests/*"},
        {"xml/locations/location_3.xml", "farm", "", "farm/product_storage"},
        {"xml/locations/location_3_quests.xml", "quests", "", "quests/*/sub_quests/*"},
        {"xml/locations/location_4.xml", "farm", "", "farm/product_storage"},
        {"xml/locations/location_4_quests.xml", "quests", "", "quests/*/sub_quests/*"},
        {"xml/locations/location_5.xml", "farm", "", "farm/product_storage"},
        {"xml/locations/location_5_quests.xml", "quests", "", "quests/*/sub_quests/*"},
    };
    const std::string prolog = "<?xml version=\"1.0\"?>\n";
    for (const auto& n : needed)
    {
        const std::string whole = read_whole(data / n.file);
        ASSERT_FALSE(whole.empty()) << n.file << ": the generated data is missing";
        // Nothing (the file removed), or the bytes it holds, with the fault the box tells.
        const std::string lacking = "the file holds no \"" + n.lacking + "\"";
        std::vector<std::pair<std::optional<std::string>, std::string>> forms = {
            {std::nullopt, "the file is missing"},
            {whole.substr(0, whole.rfind('>')), "the file is cut short or damaged"},
            {"", "the file holds no data"},
            {prolog, "the file holds no data"},
            {prolog + "<root/>\n", "the file holds no data"},
            // Only what the game does not read: an unknown attribute, an unknown element.
            {prolog + "<" + n.element + " a=\"1\"/>\n", lacking},
            {prolog + "<" + n.element + "><unknown a=\"1\"/></" + n.element + ">\n", lacking},
        };
        if (n.element != "root")
            forms.push_back({prolog + "<" + n.element + "/>\n", "the file holds no data"});
        if (!n.name_attribute.empty())
        {
            forms.push_back({prolog + "<" + n.element + " " + n.name_attribute + "=\"\"/>\n", lacking});
            // A separator, a way up, and the control characters: DEL, and NEL among the C1 ones.
            for (const std::string name : {"../en", "a/b",
                                           "a\x7f"
                                           "b",
                                           "a\xc2\x85"
                                           "b",
                                           "a\xc2\x9f"
                                           "b"})
                forms.push_back({prolog + "<" + n.element + " " + n.name_attribute + "=\"" + name + "\"/>\n",
                                 "is no plain name"});
        }
        const bool location_2 = n.file.find("location_2") != std::string::npos;
        for (const auto& [bytes, fault] : forms)
        {
            SCOPED_TRACE(n.file + (bytes ? " holding \"" + *bytes + "\"" : " missing"));
            if (bytes)
                std::ofstream(data / n.file, std::ios::binary | std::ios::trunc) << *bytes;
            else
                fs::remove(data / n.file);
            boxes.shown.clear();
            const int status =
                run_in(data, home, location_2 ? pushing<ContinueScreen>() : pushing<NewGameScreen>());
            std::ofstream(data / n.file, std::ios::binary | std::ios::trunc) << whole;
            EXPECT_EQ(status, 1);
            ASSERT_EQ(boxes.shown.size(), 1u);
            const std::string& text = boxes.shown[0].text;
            EXPECT_NE(text.find("\"" + n.file + "\""), std::string::npos) << text;
            EXPECT_NE(text.find(fault), std::string::npos) << text;
            EXPECT_TRUE(files_below(home + "/data") == player_files) << "the player's files are as they were";
            EXPECT_TRUE(files_below(home + "/settings") == settings);
        }
    }
    EXPECT_EQ(read_whole(autosave->first), autosave->second) << "the autosave's bytes are kept";
}

// The start goes to the folder "-changedir" names and checks the data there, where the run reads
// it: a folder lacking a quest file is refused though the folder started in holds it, and a whole
// folder plays though the folder started in lacks it.
TEST_F(GameMainTest, TheDataIsCheckedInTheFolderTheRunGoesTo)
{
    const fs::path started_in = copy_data(home, {"data", "main.pak"}, true);
    const fs::path gone_to = fs::path(home) / "changed";
    fs::remove_all(gone_to);
    fs::copy(started_in, gone_to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    const std::string quests = "xml/locations/location_1_quests.xml";
    const std::string arguments[] = {"sunvale", "-changedir=" + gone_to.string()};
    const char* const argv[] = {arguments[0].c_str(), arguments[1].c_str()};
    Zest::AppSettings::SetProcessArguments(2, argv);
    // The program's arguments are the test's own.
    const struct ForgetArguments
    {
        ~ForgetArguments() { Zest::AppSettings::SetProcessArguments(0, nullptr); }
    } forget_arguments;
    for (const fs::path& lacking : {gone_to, started_in})
    {
        SCOPED_TRACE("lacking in " + lacking.string());
        fs::copy_file(SUNVALE_BINARY_DIR "/" + quests, started_in / quests,
                      fs::copy_options::overwrite_existing);
        fs::copy_file(SUNVALE_BINARY_DIR "/" + quests, gone_to / quests,
                      fs::copy_options::overwrite_existing);
        fs::remove(lacking / quests);
        boxes.shown.clear();
        const int status = run_in(started_in, home, pushing<NewGameScreen>());
        if (lacking == gone_to)
        {
            EXPECT_EQ(status, 1);
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_NE(boxes.shown[0].text.find("\"" + quests + "\" cannot be read: the file is missing"),
                      std::string::npos)
                << boxes.shown[0].text;
        }
        else
        {
            EXPECT_EQ(status, 0);
            EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].text;
        }
    }
}

// Changes the farm file of location 1 on the disk once the start has checked it, then reads the
// location's document as a new game would.
class FarmFileChangedScreen : public tavok::screens::Screen
{
public:
    FarmFileChangedScreen(GameSession& session, const fs::path& farm_file, bool& stores)
        : Screen(session.app()->screen_system()), farm_file_(farm_file), stores_(stores)
    {
    }

    void on_calculate() override
    {
        std::ofstream(farm_file_, std::ios::trunc) << "<?xml version=\"1.0\"?>\n<farm a=\"1\"/>\n";
        const tavok::lumo::xml::Document* farm = location_document("location_1");
        stores_ = farm && farm->find_node("farm/product_storage") && farm->find_node("farm/water_storage");
        screen_system().pop_screen();
    }

private:
    fs::path farm_file_;
    bool& stores_;
};

// Each data file is read once: the document the start checked is the one the game plays, not
// the file read again later.
TEST_F(GameMainTest, TheGamePlaysTheDocumentTheStartChecked)
{
    const fs::path data = copy_data(home, {"data", "main.pak"}, true);
    const fs::path farm_file = data / "xml/locations/location_1.xml";
    bool stores = false;
    const auto push = [&](GameSession& session) -> std::unique_ptr<tavok::screens::Screen>
    {
        auto screen = std::make_unique<FarmFileChangedScreen>(session, farm_file, stores);
        session.app()->screen_system().push_screen(screen.get());
        return screen;
    };
    EXPECT_EQ(run_in(data, home, push), 0);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].text;
    EXPECT_TRUE(stores) << "the farm of the checked file, with its stores";
}

// The file layer of a run, counting the openings of the resource manifests: a manifest opened
// again is cut short on the disk first, so that a second reading is refused.
class ManifestCuttingFiles : public Zest::PakInterface
{
public:
    explicit ManifestCuttingFiles(std::map<std::string, int>& openings) : openings_(openings) {}

    using Zest::PakInterface::FOpen;
    Zest::PakFilePtr FOpen(const std::string& name, const std::string& mode) override
    {
        const auto manifest = openings_.find(name);
        if (manifest != openings_.end() && manifest->second++ > 0)
            std::ofstream(name, std::ios::trunc) << "<ResourceManifest>\n<Resources id=\"Common\">\n";
        return Zest::PakInterface::FOpen(name, mode);
    }

private:
    std::map<std::string, int>& openings_;
};

// Each resource manifest is read once: the resource manager holds what the start's data check
// read, and neither the skin nor the pictures decoded ahead read the file again.
TEST_F(GameMainTest, TheResourceManagerHoldsTheManifestsTheStartChecked)
{
    const fs::path data = copy_data(home, {"data", "main.pak"}, true);
    std::map<std::string, int> openings = {{"xml/resource.xml", 0}, {"xml/resource_en.xml", 0}};
    EXPECT_EQ(run_in(data, home, pushing<NewGameScreen>(), std::make_unique<ManifestCuttingFiles>(openings)),
              0);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown[0].text;
    for (const auto& [manifest, opened] : openings)
        EXPECT_EQ(opened, 1) << manifest;
}

} // namespace
