#pragma once

#include "../menus/MenuFixture.h"
#include "sunvale/game/Game.h"
#include "sunvale/medals/Medal.h"
#include "sunvale/story/GlobalMapScreen.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace tavok::sunvale::story_test
{

// A new game of a profile of its own with the global map pushed over a screen standing for the
// main menu. Towns of the test get quest files of their own, written where the game looks for
// them and removed afterwards.
class StoryFixture : public menu_test::MenuFixture
{
protected:
    StoryFixture() : main_menu(app.screen_system(), "")
    {
        menu_test::FontShelf::add(resources(), "root/button/normal/font");
        start_player("Ann");
        game = new_game();
        game->set_session(session.get());
        screens().push_screen(&main_menu);
        step();
    }
    ~StoryFixture() override
    {
        session->set_quit_to_menu(true);
        screens().pop_all_screens();
        step();
        map.reset();
        for (const std::string& file : written)
            std::filesystem::remove(file);
    }

    void open_map()
    {
        map = std::make_unique<GlobalMapScreen>(*session);
        screens().push_screen(map.get());
        settle();
    }
    // Closes whatever modal screen is on top, as Escape does.
    void escape()
    {
        key(platform::msg::VK_ESCAPE);
        settle();
    }
    // A location of the test with the quests given, opened on the map.
    std::string town_with_quests(const std::string& quests_xml)
    {
        static int count = 0;
        const std::string name = "story_test_" + std::to_string(getpid()) + "_" + std::to_string(++count);
        std::filesystem::create_directories("xml/locations");
        const std::string file = "xml/locations/" + name + "_quests.xml";
        std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" << quests_xml;
        written.push_back(file);
        game->open_location(name);
        return name;
    }
    std::shared_ptr<Medal> medal(const std::string& key)
    {
        return find_medal(session->user()->medals(), key);
    }

    lumo::BasicScreen main_menu;
    Game* game = nullptr;
    std::unique_ptr<GlobalMapScreen> map;
    std::vector<std::string> written;
};

} // namespace tavok::sunvale::story_test
