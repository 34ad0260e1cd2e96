#include "sunvale/shell/App.h"

#include "lumo/log/EngineChannels.h"
#include "lumo/screens/BasicScreen.h"
#include "platform/settings/SettingsStore.h"
#include "platform/shell/UrlOpener.h"
#include "platform/window/WindowSystem.h"
#include "sunvale/language/LanguageFiles.h"
#include "sunvale/settings/FileLocations.h"
#include "sunvale/settings/UserSettings.h"
#include "tavok/fs/PathManager.h"
#include "tavok/log/LogChannel.h"
#include "zest/display/DDImage.h"
#include "zest/display/DDInterface.h"
#include "zest/graphics/Graphics.h"
#include "zest/pak/PakAccess.h"
#include "zest/pak/PakInterface.h"
#include "zest/util/StringUtil.h"
#include "zest/widget/WidgetManager.h"

namespace tavok::sunvale
{
namespace
{

// The game's texts come from xml.pak, or from the folder xml when there is no archive. An archive
// that cannot be read, or neither, stays with the pak layer with its fault, so that the first
// file then found missing is reported together with it.
void add_xml_archive()
{
    if (!Zest::gPakInterfaceInstance)
        return;
    if (Zest::PakFileExists("xml.pak"))
    {
        std::string error;
        if (!Zest::gPakInterfaceInstance->AddPakFile("xml.pak", &error))
            default_error_log.line_named("app") << error;
    }
    else if (!Zest::PakFileExists("xml"))
        Zest::gPakInterfaceInstance->NoteArchiveFault(
            "xml.pak: the archive is missing and so is the folder xml");
}

} // namespace

App::App()
    : cursor_manager_(*this), resources_(lumo::install_resource_manager(*this)),
      screen_system_(*this, resources_, cursor_manager_)
{
    set_names();
}

App::App(Zest::AppServices services)
    : lumo::App(std::move(services)), cursor_manager_(*this),
      resources_(lumo::install_resource_manager(*this)), screen_system_(*this, resources_, cursor_manager_)
{
    set_names();
}

App::~App() = default;

void App::set_names()
{
    add_xml_archive();
    companyName = "Tavolabs07";
    productName = product_name;
    productVersion = "1.76";
    title = Zest::StringToWString(productName);
    appSettings.key = companyName + "\\" + productName;
    want3D = true;
    const std::string& publisher = publisher_folder();
    set_profiles_base(publisher);
    // The folders the program creates are named in lower case.
    lumo::PathManager::instance().set_postfix(
        Zest::StringToLower(companyName + "/" + productName + "/" + publisher));
}

void App::apply_custom_cursor()
{
    cursor_manager_.set_enabled(get_custom_cursor());
}

int App::add_shutdown_callback(std::function<void()> callback)
{
    shutdown_callbacks_[next_callback_id_] = std::move(callback);
    return next_callback_id_++;
}

void App::remove_shutdown_callback(int id)
{
    shutdown_callbacks_.erase(id);
}

void App::DataFolderReadyHook()
{
    if (data_folder_ready_)
        data_folder_ready_();
}

bool App::screen_system_ready()
{
    return screen_system_.is_empty() && screen_system_.no_pending_commands();
}

void App::ShutdownHook()
{
    const auto callbacks = shutdown_callbacks_;
    for (const auto& [id, callback] : callbacks)
        callback();
}

void App::LostFocus()
{
    pause_requested_ = true;
}

void App::PresentScreen(Zest::Rect* rect)
{
    if (Zest::DDInterface* display = Display())
        if (Zest::DDImage* screen = display->GetScreenImage())
        {
            // The picture lies on the finished frame: where only a part was drawn and its place
            // was not, it is still there.
            if (!rect || !widgetManager || widgetManager->mUnderlayRedrawn)
            {
                Zest::Graphics g(screen);
                cursor_manager_.draw(g);
            }
            if (widgetManager)
            {
                widgetManager->mOverlayArea = cursor_manager_.drawn_area();
                widgetManager->mUnderlayRedrawn = false;
            }
        }
    lumo::App::PresentScreen(rect);
    log_first_frame_of_top_screen();
}

void App::log_first_frame_of_top_screen()
{
    const screens::Screen* top = screen_system_.top_screen();
    const auto* screen = dynamic_cast<const lumo::BasicScreen*>(top);
    if (presented_top_.changed(top, screen ? screen->skin_path() : std::string()))
    {
        top_fade_in_logged_ = false;
        if (screen)
            lumo::write_screen_line_now("first frame presented with \"" + screen->skin_path() + "\" on top");
    }
    // The screen takes presses only once its fade-in has ended: a scripted run waits for this line.
    if (screen && !top_fade_in_logged_ && !screen->show_effect_running())
    {
        top_fade_in_logged_ = true;
        lumo::write_screen_line_now("fade-in ended with \"" + screen->skin_path() + "\" on top");
    }
}

void App::UpdateOnce()
{
    lumo::App::UpdateOnce();
    music_player_.update();
}

bool App::MainLoopStep(bool* updated)
{
    // The drawn cursor lies on the finished frame: when it moves or changes, the frame is drawn
    // anew, which also takes away its last picture.
    if (cursor_manager_.enabled() && widgetManager)
    {
        const CursorManager::CursorData* current = cursor_manager_.current();
        if (cursor_manager_.position() != drawn_cursor_position_ || current != drawn_cursor_)
        {
            drawn_cursor_position_ = cursor_manager_.position();
            drawn_cursor_ = current;
            widgetManager->MarkAllDirty();
            forcePresent = true;
        }
    }
    const bool go_on = lumo::App::MainLoopStep(updated);
    if (!*updated)
        RestUntilDue();
    return go_on;
}

} // namespace tavok::sunvale
