/*
 * Registers GameHolder with a factory by name and saves only a version number, so Game::read has
 * to set the game pointer again.
 */
#include "sunvale/game/GameHolder.h"

#include "tavok/io/ValueOperators.h"
#include "tavok/object/Factory.h"

namespace tavok::sunvale
{
namespace
{

const Factory<GameHolder> game_holder_factory("class tavok::sunvale::GameHolder");

} // namespace

void GameHolder::write(io::OStream& out) const
{
    out << int32_t{0};
}

void GameHolder::read(io::IStream& in)
{
    int32_t version = 0;
    in >> version;
}

} // namespace tavok::sunvale
