#pragma once

#include "../../lumo/text/SkinWorld.h"
#include "../../zest/font/BoxFont.h"
#include "lumo/resource/ResourceManager.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "platform/files/SpecialFolders.h"
#include "platform/window/MessageIds.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/profiles/User.h"
#include "sunvale/profiles/UserManager.h"
#include "sunvale/saves/SavedGames.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/settings/FileLocations.h"
#include "sunvale/shell/App.h"
#include "tavok/properties/Properties.h"
#include "tavok/properties/Property.h"
#include "tavok/properties/TempFiles.h"
#include "zest/app/AppTestSupport.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/util/SystemUtil.h"
#include "zest/widget/WidgetManager.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace tavok::sunvale::farmscreens_test
{

inline const char* const screens_skin_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <below dimensions="800,600"/>
  <pause_screen dimensions="800,600"><text position="400,300" dimensions="300,40"/></pause_screen>
  <continue_day_screen position="200,200" dimensions="400,200"><cancel position="150,150"/></continue_day_screen>
</root>
)";

inline const char* const screens_texts_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <pause text="Paused"/>
  <continue_day text="Day %day% is over."/>
  <button><cancel_day label="Go on"/></button>
</root>
)";

inline const char* const screens_manifest_xml = R"(<ResourceManifest>
  <Resources id="root/below"/><Resources id="root/pause_screen"/><Resources id="root/continue_day_screen"/>
</ResourceManifest>)";

// The game's application on fakes with a skin of the farm's modal screens, and a session with a
// profile of its own.
class ScreenFixture : public app_test::AppFixture
{
protected:
    ScreenFixture() : app(app_test::FakeServices(app_test::FreshFolder("farmscreens")))
    {
        home =
            std::filesystem::path(testing::TempDir()) / ("sunvale_farmscreens_" + std::to_string(getpid()));
        folders.app_data = (home / "data").string();
        folders.settings = (home / "settings").string();
        platform::set_special_folders(&folders);
        Zest::SetAppDataSubFolder("/tavolabs07/sunvaletide/");
        std::filesystem::remove_all(profiles_dir());

        lang = &registry.create_manager(lumo::lang_property_manager_id, "");
        registry.create_manager(lumo::common_property_manager_id, "");
        lumo::set_property_manager_registry(&registry);
        tavok::test::write_file(dir.path("skin.xml"), screens_skin_xml);
        tavok::test::write_file(dir.path("common.xml"), "<root/>");
        tavok::test::write_file(dir.path("texts.xml"), screens_texts_xml);
        tavok::test::write_file(dir.path("resource.xml"), screens_manifest_xml);
        tavok::test::write_file(dir.path("resource_en.xml"), "<ResourceManifest/>");
        lumo::set_resources_file_name(dir.path("resource.xml"));
        lumo::set_skin_file_name(dir.path("skin.xml").c_str());
        lumo::set_common_skin_file_name(dir.path("common.xml").c_str());
        lumo::set_language_file_name(dir.path("texts.xml").c_str());
        lumo::set_skin_language("en");
        lumo::set_screen_size(800, 600);
        auto& resources = static_cast<lumo::ResourceManager&>(*app.resourceManager);
        lumo::create_skin(resources);
        lumo::create_common_skin(resources);
        Fonts::add(resources, "box");
        Fonts::add(resources, "root/button/normal/font");
        put("root/button/normal", "normal_font", "box");
        session = std::make_unique<GameSession>(&app);
        frame.Create(800, 600);
    }
    ~ScreenFixture() override
    {
        session.reset();
        lumo::release_skins();
        lumo::set_resources_file_name("properties/resources.xml");
        lumo::set_skin_file_name("");
        lumo::set_common_skin_file_name("");
        lumo::set_language_file_name("");
        lumo::set_skin_language("");
        lumo::set_screen_size(0, 0);
        lumo::set_property_manager_registry(nullptr);
        platform::set_special_folders(nullptr);
    }

    // A new game of a new profile, running in the session.
    Game* start_game()
    {
        items_document()->set_attribute("weapons/simple_sword", "attack", L"1");
        {
            UserManager users(ProfilePaths::current());
            users.create_user("Ann");
        }
        session = std::make_unique<GameSession>(&app);
        session->start(session->users().load_user("Ann"));
        session->saved_games()->new_game("adventure");
        return session->game();
    }

    void put(const std::string& set, const std::string& key, const std::string& value)
    {
        lumo::test::SkinWorld::put(*lang, set, key, value);
    }

    screens::ScreenSystem& screens() { return app.screen_system(); }
    // One engine step and the frame drawn after it (the push fades run on drawn frames).
    void step()
    {
        app.screen_system().calculate();
        Zest::Graphics graphics(&frame);
        app.screen_system().widget_root().DrawWidgetsTo(&graphics);
    }
    void settle()
    {
        for (int i = 0; i < 40; ++i)
            step();
    }
    void release(int x, int y)
    {
        using namespace platform::msg;
        const auto point = static_cast<int32_t>(uint32_t(y) << 16 | uint32_t(x));
        app.screen_system().input(WM_MOUSEMOVE, 0, point);
        app.screen_system().input(WM_LBUTTONDOWN, MK_LBUTTON, point);
        app.screen_system().input(WM_LBUTTONUP, 0, point);
    }
    void right_click(int x, int y)
    {
        using namespace platform::msg;
        const auto point = static_cast<int32_t>(uint32_t(y) << 16 | uint32_t(x));
        app.screen_system().input(WM_MOUSEMOVE, 0, point);
        app.screen_system().input(WM_RBUTTONDOWN, 0, point);
        app.screen_system().input(WM_RBUTTONUP, 0, point);
    }
    void key(int code) { app.screen_system().input(platform::msg::WM_KEYDOWN, uint32_t(code), 1); }

    // Hands a font to the resource manager under an id, as a manifest would.
    struct Fonts : Zest::ResourceManager
    {
        static void add(Zest::ResourceManager& resources, const std::string& id)
        {
            auto res = std::make_unique<FontRes>();
            res->mId = id;
            res->mFont = std::make_unique<BoxFont>();
            (resources.*(&Fonts::mFontMap))[id] = std::move(res);
        }
    };

    Zest::MemoryImage frame;
    std::filesystem::path home;
    platform::FakeSpecialFolders folders;
    App app;
    tavok::test::TempDir dir;
    lumo::PropertyManagerRegistry registry;
    lumo::LumoPropertyManager* lang = nullptr;
    std::unique_ptr<GameSession> session;
};

} // namespace tavok::sunvale::farmscreens_test
