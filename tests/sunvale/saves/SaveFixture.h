#pragma once

#include "../game/GameFixture.h"
#include "sunvale/game/DifficultParams.h"
#include "sunvale/game/Game.h"
#include "sunvale/images/GameDocuments.h"
#include "tavok/properties/TempFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace savetest
{

namespace fs = std::filesystem;

using tavok::test::read_file;
using tavok::test::write_file;

// The skills document of the saved games: one level table and one skill.
inline const char* const skills_xml = R"(<exp_levels><level l="100"/><level l="150"/></exp_levels>
<character><skills><farmer><level><new_product k="0.1"/></level></farmer></skills></character>)";

// New games from small start values, with the start weapon described, in a fresh folder of the
// test's own.
class SaveFixture : public gametest::Properties
{
protected:
    SaveFixture()
    {
        put("root/common", "gold_at_start", "30");
        put("root/common", "water_at_start", "0");
        put("root/difficult/dif_1_hardcore", "exp_k", "2");
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        root = fs::path(testing::TempDir()) /
               ("sunvale_saves_" + std::string(test->test_suite_name()) + "_" + test->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~SaveFixture() override { fs::remove_all(root); }

    // Plays a new game for a while: money, crystals, days, experience, a harder difficulty,
    // marks, medals, hints, quest goals and a location with the player on its farm.
    static void play(tavok::sunvale::Game& game_to_play)
    {
        using namespace tavok::sunvale;
        Game* game = &game_to_play;
        game->add_money(100);
        game->next_day();
        game->next_day();
        game->add_experience(120);
        game->set_difficult(hardcore);
        game->open_location("location_5");
        game->allow_global_map("location_1");
        game->add_quest_item_goal("old_key", 2);
        game->set_mark("end_day1");
        game->push_gained_medal("bug_kill");
        game->set_intro_shown(true);
        game->set_quest_filter("main");
        game->hints().queue("farm_location_1", "flower");
        game->hints().set_position("farm_location_1", "flower", {120, 340});
        game->set_location("location_5");
        game->add_money(7);
        game->enter_farm();
    }

    tavok::sunvale::DifficultParams params;
    const tavok::sunvale::DifficultParams::Installed installed{params};
    const std::unique_ptr<tavok::lumo::xml::Document> skills = gametest::document(skills_xml);
    fs::path root;
};

} // namespace savetest
