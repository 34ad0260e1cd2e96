#pragma once

#include "../field/FieldStreams.h"
#include "sunvale/game/Game.h"
#include "sunvale/images/GameDocuments.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace tavok::sunvale::gametest_saved
{

// A new game takes the start weapon from the items document, which no earlier test may have
// filled: a fixture's member initialised before its new game calls this.
inline bool know_start_weapon()
{
    return items_document()->set_attribute("weapons/simple_sword", "attack", L"1") != nullptr;
}

// The game's saved record, without a file around it.
inline std::string save_game(const Game& from)
{
    field_test::RecordWriter writer;
    Game::write(writer.out, from);
    return writer.bytes();
}

// A game read from the record as the session reads one: into an empty game.
inline std::unique_ptr<Game> load_game(const std::string& bytes, const lumo::xml::Document& skills)
{
    auto loaded = std::make_unique<Game>(skills);
    field_test::RecordReader reader(bytes);
    Game::read(reader.in, *loaded);
    EXPECT_TRUE(reader.in.ok());
    return loaded;
}

} // namespace tavok::sunvale::gametest_saved
