#pragma once

#include "MenuAppFixture.h"
#include "lumo/resource/ResourceManager.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "sunvale/images/ResourceManager.h"
#include "sunvale/menus/LoadingProgressScreen.h"
#include "sunvale/menus/LoadingWork.h"
#include "sunvale/menus/LogoScreen.h"
#include "sunvale/menus/PushScreens.h"
#include "sunvale/profiles/User.h"
#include "sunvale/session/GameSession.h"
#include "tavok/screens/Screen.h"
#include "zest/display/DDImage.h"
#include "zest/graphics/Graphics.h"
#include "zest/imagefile/Image.h"
#include "zest/imagefile/PngCodec.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace menu_app_test
{

// The start-up screens over data files of the test's own: a "Loading" group with the progress
// strip and the font, a "Common" group the test chooses, a pest picture and the logo pictures; the
// main menu that follows the loading has an empty group.
class LoadingFixture : public MenuAppFixture
{
protected:
    LoadingFixture() : MenuAppFixture("loading") { frame.Create(800, 600); }
    ~LoadingFixture() override
    {
        using namespace tavok::sunvale;
        release_logo_screen();
        release_loading_screen();
        release_bugs_loading_screen();
        release_main_menu();
        set_bugs_loading_active(false);
        app->screen_system().release_kept_screens();
        session.reset();
        tavok::sunvale::ResourceManager::instance()->clear();
        tavok::lumo::release_skins();
        tavok::lumo::set_screen_size(0, 0);
    }

    static void png(const std::string& name, int width, int height, uint32_t colour)
    {
        ImageLib::Image image(width, height);
        std::fill(image.GetBits(), image.GetBits() + width * height, colour);
        std::filesystem::create_directories(std::filesystem::path(name).parent_path());
        ASSERT_TRUE(ImageLib::SavePNG(name, image)) << name;
    }

    // The data files, the skins over them and the session. common: the entries of "Common";
    // skin: the skin file's body.
    void make_world(const std::string& common, const std::string& skin = "")
    {
        png("images/progress.png", 40, 8, argb(255, 0, 200, 0));
        png("data/bugs/snail/move/right.png", 20, 10, argb(255, 150, 80, 20));
        for (const char* name : {"a", "b", "c"})
            png(std::string("common/") + name + ".png", 4, 4, argb(255, 10, 20, 30));
        work.Write("xml/skin.xml",
                   "<root><loading><progress position=\"380,500\"/></loading>" + skin + "</root>");
        work.Write("xml/texts.xml", "<root><loading text=\"%percent%\"/></root>");
        work.Write("xml/common_skin.xml", "<root/>");
        work.Write("xml/resource.xml",
                   "<ResourceManifest><Resources id=\"Loading\"><Image id=\"root/loading/progress\" "
                   "path=\"images/progress\"/><Font id=\"root/loading/font\" path=\"!sys:DejaVu Sans\" "
                   "size=\"12\"/></Resources><Resources id=\"Common\">" +
                       common + "</Resources><Resources id=\"root/main_menu\"/></ResourceManifest>");
        work.Write("xml/resource_en.xml", "<ResourceManifest/>");
        tavok::lumo::set_resources_file_name("xml/resource.xml");
        tavok::lumo::set_skin_file_name("xml/skin.xml");
        tavok::lumo::set_common_skin_file_name("xml/common_skin.xml");
        tavok::lumo::set_language_file_name("xml/texts.xml");
        tavok::lumo::set_skin_language("en");
        tavok::lumo::set_screen_size(800, 600);
        tavok::lumo::create_skin(resources());
        tavok::lumo::create_common_skin(resources());
        tavok::lumo::skin()->set_image_loader(
            [this](const std::string& path)
            { return std::shared_ptr<Zest::Image>(app->GetImage(path, true)); });
        session = std::make_unique<tavok::sunvale::GameSession>(app.get());
        // A current player, so that the main menu at the end asks for none.
        session->start(std::make_shared<tavok::sunvale::User>("Tester", "1"));
    }

    tavok::lumo::ResourceManager& resources()
    {
        return static_cast<tavok::lumo::ResourceManager&>(*app->resourceManager);
    }
    tavok::screens::Screen* top() const { return app->screen_system().top_screen(); }

    // One fixed step, then the top screen's frame (when it is a basic screen).
    void step()
    {
        app->screen_system().calculate();
        if (auto* screen = dynamic_cast<tavok::lumo::BasicScreen*>(top()))
        {
            frame.ClearBits();
            Zest::Graphics graphics(&frame);
            screen->control().draw_at(&graphics, 0, 0);
        }
    }

    // Steps until done() holds after a step; false when it does not within the budget. Steps taken
    // while a loading screen's thread still works are free, as a busy machine may keep that thread
    // waiting any number of steps; a minute bounds that wait. A failure a step throws goes through.
    template <class Done> bool step_until(Done done, int budget = 400)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        for (int counted = 0; counted < budget;)
        {
            const auto* loading = dynamic_cast<const tavok::sunvale::LoadingProgressScreen*>(top());
            const bool thread_works = loading && !loading->work().has_ended();
            step();
            if (done())
                return true;
            if (!thread_works)
                ++counted;
            else if (std::chrono::steady_clock::now() > deadline)
                return false;
            else
                std::this_thread::yield();
        }
        return false;
    }

    // Steps until a step fails; the failure's text.
    std::string run_to_failure()
    {
        try
        {
            step_until([] { return false; });
        }
        catch (const std::runtime_error& failure)
        {
            return failure.what();
        }
        ADD_FAILURE() << "no failure";
        return {};
    }

    uint32_t pixel(int x, int y) { return frame.GetBits()[size_t(y) * 800 + x]; }

    std::unique_ptr<tavok::sunvale::GameSession> session;
    Zest::MemoryImage frame;
};

} // namespace menu_app_test
