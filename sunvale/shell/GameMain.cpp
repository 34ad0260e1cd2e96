#include "sunvale/shell/GameMain.h"

#include "lumo/config/GlobalConfig.h"
#include "lumo/resource/ResourceManager.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinFiles.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/xml/Document.h"
#include "platform/settings/SettingsStore.h"
#include "platform/shell/MessageBox.h"
#include "platform/shell/UrlOpener.h"
#include "platform/window/WindowSystem.h"
#include "sunvale/game/DifficultParams.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/images/PublisherId.h"
#include "sunvale/images/ResourceManager.h"
#include "sunvale/language/LanguageFiles.h"
#include "sunvale/language/PatchScan.h"
#include "sunvale/menus/CreditsScreen.h"
#include "sunvale/menus/LogoScreen.h"
#include "sunvale/menus/MainMenuScreen.h"
#include "sunvale/menus/PushScreens.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/settings/FileLocations.h"
#include "sunvale/settings/UserSettings.h"
#include "sunvale/shell/App.h"
#include "sunvale/shell/DataFolder.h"
#include "sunvale/shell/NeededDataFiles.h"
#include "sunvale/shell/WindowIcon.h"
#include "tavok/diag/ProfileScope.h"
#include "tavok/diag/Profiler.h"
#include "tavok/error/ReportError.h"
#include "tavok/error/TypeName.h"
#include "tavok/fs/Folders.h"
#include "tavok/fs/PathManager.h"
#include "tavok/log/LogChannel.h"
#include "tavok/log/LogStream.h"
#include "tavok/screens/Screen.h"
#include "zest/display/DDImage.h"
#include "zest/graphics/Image.h"
#include "zest/pak/PakAccess.h"
#include "zest/pak/PakInterface.h"
#include "zest/raster/RasterDrawTable.h"
#include "zest/util/StringUtil.h"
#include "zest/util/SystemUtil.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <typeinfo>

namespace tavok::sunvale
{
namespace
{

const char* const common_group = "Common";
const char* const title_key = "root/app/@title";
const char* const hand_off_publisher = "larkhollow";

// The skins read their pictures through the framework, which hands each new image to the skin.
void give_image_loader(lumo::Skin* skin, App& app)
{
    if (!skin)
        return;
    skin->set_image_loader([&app](const std::string& path)
                           { return std::shared_ptr<Zest::Image>(app.GetImage(path, true)); });
}

std::string program_folder()
{
    const std::string executable = get_module_file_name();
    const size_t slash = executable.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : executable.substr(0, slash);
}

// The run's data folder, which is also its working folder.
std::string working_data_folder()
{
    std::error_code ignored;
    const std::filesystem::path current = std::filesystem::current_path(ignored);
    return current.empty() ? program_folder() : current.string();
}

// Whether the pak layer refused the archive (its faults start with the archive's path).
bool archive_refused(const std::string& archive)
{
    const std::string prefix = archive + ": ";
    for (const std::string& fault : Zest::gPakInterfaceInstance->ArchiveFaults())
        if (fault.compare(0, prefix.size(), prefix) == 0)
            return true;
    return false;
}

// Without main.pak the pictures and sounds are read from the folder data; without either the
// game would open with nothing to show and fail at the first picture a game needs, so the start
// ends here with the archive named.
void require_main_archive()
{
    if (!Zest::gPakInterfaceInstance || Zest::PakFileExists("data"))
        return;
    if (!Zest::PakFileExists("main.pak"))
        Zest::gPakInterfaceInstance->NoteArchiveFault(
            "main.pak: the archive is missing and so is the folder data");
    else if (!archive_refused("main.pak"))
        return;
    throw std::runtime_error("The game's pictures and sounds cannot be read.");
}

// The data documents, and the language and publisher they name, are read from the run's data
// folder and go with the run.
class RunDocuments
{
public:
    RunDocuments() { forget(); }
    ~RunDocuments() { forget(); }
    RunDocuments(const RunDocuments&) = delete;
    RunDocuments& operator=(const RunDocuments&) = delete;

    static void forget()
    {
        forget_game_documents();
        forget_language_files();
        lumo::xml::drop_handed_over();
        lumo::drop_handed_over_skin_values();
    }
};

void configure_skins(App& app)
{
    const std::string& language = language_id();
    lumo::set_skin_file_name(language_file_path(language, "skin_").c_str());
    lumo::set_skin_language(language.c_str());
    lumo::set_language_file_name(language_file_path(language, "").c_str());
    lumo::set_resources_file_name(resources_manifest_path());
    lumo::set_screen_size(app.width, app.height);
}

// Without the logos and the loading screen, the pictures of "Common" and of the main menu are
// decoded while the window system sets the window up, as the manifests the start's data check read
// into the manager name them. With a patch from the quests folder nothing is decoded ahead, as it
// may change the pictures.
Zest::PicturePrefetch::Lister start_pictures(const Zest::ResourceManager& resources)
{
    std::error_code ignored;
    if (lumo::show_load_progress() ||
        (lumo::use_patches() && std::filesystem::exists(working_data_folder() + "/quests", ignored)))
        return {};
    return [&resources, language = language_id()] {
        return lumo::group_picture_files(resources, {common_group, main_menu_path}, language);
    };
}

void create_skins(App& app)
{
    auto& resources = static_cast<lumo::ResourceManager&>(*app.resourceManager);
    resources.set_language(language_id());
    if (lumo::show_load_progress())
        lumo::create_skin(resources);
    else
        lumo::create_skin(resources, common_group);
    give_image_loader(lumo::skin(), app);
    lumo::set_common_skin_file_name(common_skin_path().c_str());
    lumo::create_common_skin(resources);
    give_image_loader(lumo::common_skin(), app);
}

void set_title(App& app)
{
    app.title = lumo::skin()->text(title_key);
    if (app.mainWindow)
        app.Windows().set_title(app.mainWindow, Zest::WStringToString(app.title));
}

// The publisher's link opens in the browser when it is a web address; nothing the data names
// is ever started as a program.
void hand_off_to_publisher(App& app)
{
    if (publisher_id() != hand_off_publisher)
        return;
    if (file_exists("play.url"))
    {
        const std::string url = read_url_file("play.url");
        if (platform::UrlOpener::acceptable(url) && app.services.urls)
            app.services.urls->open(url);
        else
            default_error_log.line_named("app") << "\"play.url\" names no web address: not opened";
    }
    if (file_exists("fscommand/wgame.exe"))
        default_error_log.line_named("app")
            << "\"fscommand/wgame.exe\" is not started: the game runs no programs of its data";
}

void release_screens(App& app, std::unique_ptr<screens::Screen>& first_screen)
{
    first_screen.reset();
    release_logo_screen();
    release_loading_screen();
    release_bugs_loading_screen();
    release_main_menu();
    release_credits_screen();
    app.screen_system().release_kept_screens();
}

void shut_down(App& app, std::unique_ptr<screens::Screen>& first_screen)
{
    for (lumo::Skin* skin : {lumo::skin(), lumo::common_skin()})
        if (skin)
            skin->clear_image_cache();
    release_screens(app, first_screen);
    set_full_screen(!app.windowIsWindowed);
    ResourceManager::instance()->clear();
    hand_off_to_publisher(app);
    if (!lumo::use_patches() && lumo::skin())
        lumo::skin()->save();
    lumo::release_skins();
    if (!lumo::disable_log())
        write_profile_report(0);
}

// With the load progress shown: the logos, then the loading screen, then the main menu; else the
// main menu at once, over the group the skin has loaded already.
std::unique_ptr<screens::Screen> push_start_screens(GameSession& session)
{
    if (lumo::show_load_progress())
        push_logo_screen(session);
    else
        push_main_menu(session);
    return nullptr;
}

} // namespace

std::string read_url_file(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    bool in_section = false;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[')
            in_section = Zest::StringToLower(line) == "[internetshortcut]";
        else if (in_section && Zest::StringToLower(line.substr(0, 4)) == "url=")
            return line.substr(4);
    }
    return {};
}

void report_fatal_fault(const std::exception& error)
{
    const std::string archives = Zest::PakArchiveFaults();
    if (archives.empty())
    {
        report_exception(error);
        return;
    }
    // A file missing or unread inside an archive the start could not use: the archive is named
    // first, as the file's own name does not tell the player which file on disk is damaged.
    const std::string text = archives + ".\n" + error.what();
    report_error(text.c_str(), type_name(typeid(error)).c_str());
}

int game_main(const std::string& installed_data)
{
    // The data's folder is the working folder, and the application reads some of it when it is built.
    const std::string folder = find_data_folder(program_folder(), installed_data);
    std::error_code ignored;
    std::filesystem::current_path(folder, ignored);
    return game_main(Zest::AppServices::Default(), push_start_screens, folder);
}

int game_main(Zest::AppServices services, const FirstScreen& first_screen, const std::string& data_folder)
{
    // The first scope of the run: it also measures the profiler's own cost.
    ProfileScope main_scope("MainThread", true);
    const RunDocuments documents;
    App app(std::move(services));
    bool patched = false;
    // The data is checked as the run will read it: in the folder the framework has gone to, with
    // the patches merged, before the options are read from the publisher's folder and before
    // anything is written. The documents the check reads go to their readers.
    app.set_data_folder_ready(
        [&patched, &app]
        {
            // What the application read when it was built came from the folder it started in.
            RunDocuments::forget();
            patched = lumo::use_patches() && !register_patches(scan_patches(working_data_folder())).empty();
            require_needed_data_files(*app.resourceManager);
        });
    // The framework goes to this folder at its start, unless "-changedir" names another.
    if (!data_folder.empty())
        app.changeDirectory = data_folder;
    app.width = 800;
    app.height = 600;
    app.want3D = true;
    app.startPictures = [&app] { return start_pictures(*app.resourceManager); };
    app.Init();
    // Another copy runs: it has the player's files, and its log.
    if (!app.initialised)
        return 0;
    global_log()->buffer().release_file();
    require_main_archive();
    if (app.music_player().load_playlist("data/music/menu_list.txt"))
        app.music_player().play();
    if (lumo::disable_log())
        switch_log_off();
    set_window_icon(app);
    Zest::SetAppDataSubFolder("/tavolabs07/sunvaletide/");
    set_profiles_base(publisher_folder());
    lumo::PathManager::instance().set_postfix("tavolabs07/sunvaletide/" + publisher_folder() + "/");
    load_properties(app, patched);
    configure_skins(app);
    create_skins(app);
    apply_user_settings(app);
    set_title(app);
    Zest::RasterInitDrawTable();

    int status = 0;
    {
        GameSession session(&app);
        std::unique_ptr<screens::Screen> first;
        try
        {
            first = first_screen(session);
            // Every game runs inside the main loop, and so within the table's life.
            DifficultParams difficulty;
            const DifficultParams::Installed installed(difficulty);
            app.ReportTimingStats();
        }
        catch (const std::exception& error)
        {
            session.abandon_game();
            report_fatal_fault(error);
            status = 1;
        }
        shut_down(app, first);
    }
    return status;
}

} // namespace tavok::sunvale
