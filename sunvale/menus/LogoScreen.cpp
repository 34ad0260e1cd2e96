/*
 * Shows the publisher's and developer's logos at the start and then hands over to the loading
 * screen. The constructor picks the logos and registers a listener for their end; that listener
 * pops the screen and pushes the next one. The stack gets a plain pointer, so a static holder owns
 * the screen and lets it go on leaving.
 */
#include "sunvale/menus/LogoScreen.h"

#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "sunvale/images/PublisherId.h"
#include "sunvale/menus/PushScreens.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"
#include "zest/display/DDImage.h"

#include <memory>

namespace tavok::sunvale
{

namespace
{

const char* const own_splash_publisher = "larkhollow";
const char* const own_splash_images[] = {"fsdata//splash2", "fsdata//splash1", "data//logo//developer"};
const char* const skin_logo_keys[] = {"root/logo/publisher_large", "root/logo/publisher2_large",
                                      "root/logo/developer_large"};

} // namespace

LogoScreen::LogoScreen(GameSession& session) : LogoFaderScreen(session.app()->screen_system())
{
    App& app = *session.app();
    // The period divided by 1000 gives the fader its step: a period of 20 becomes 0.02.
    set_time_step(static_cast<float>(app.calculation_period()) / 1000.0f);
    // Captures only the session, so the callback needs nothing of the screen it pops.
    add_finished_listener([&session] { on_logo_finished(session); });
    lumo::Skin& skin = *lumo::skin();
    // A logo that cannot be loaded leaves its place out.
    if (publisher_id() == own_splash_publisher)
    {
        for (const char* path : own_splash_images)
            if (std::shared_ptr<Zest::Image> image = skin.get_image(path))
                add_image_logo(std::move(image));
        // These splash images replace the skin's logos; without the return both sets would be
        // shown.
        return;
    }
    for (const char* key : skin_logo_keys)
    {
        std::string path;
        if (!skin.read_string(key, "path", path))
            continue;
        if (std::shared_ptr<Zest::Image> image{app.GetImage(path, true)})
            add_image_logo(std::move(image));
    }
}

LogoScreen::~LogoScreen() = default;

void LogoScreen::on_leave()
{
    LogoFaderScreen::on_leave();
    logo_screen_holder().release_after_pop(*this);
}

ScreenHolder<LogoScreen>& logo_screen_holder()
{
    static ScreenHolder<LogoScreen> holder;
    return holder;
}

void push_logo_screen(GameSession& session)
{
    auto screen = std::make_shared<LogoScreen>(session);
    // The local pointer keeps the screen alive until the holder takes it over.
    session.app()->screen_system().push_screen(screen.get());
    logo_screen_holder().hold(std::move(screen));
}

void release_logo_screen()
{
    logo_screen_holder().release();
}

void on_logo_finished(GameSession& session)
{
    session.app()->screen_system().pop_screen();
    push_loading_screen(session);
}

} // namespace tavok::sunvale
