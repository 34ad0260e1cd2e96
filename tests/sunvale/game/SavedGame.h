#pragma once

#include "../field/FieldStreams.h"
#include "sunvale/game/Game.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace tavok::sunvale::gametest_saved
{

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
