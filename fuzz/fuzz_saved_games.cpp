// Reads arbitrary bytes as a saved-game file: the first byte picks the file (0: a game, the
// autosave or a slot; 1: the slot table "slots.dat"), the rest is the file with its stream
// header. Every input must end in a whole game or a failure, never a crash or a leak, and a game
// that was read must save again.
#include "lumo/xml/Document.h"
#include "sunvale/game/Game.h"
#include "sunvale/saves/SavedSlots.h"
#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

namespace
{

void read_game(tavok::io::IStream& in)
{
    using namespace tavok::sunvale;
    static const tavok::lumo::xml::Document no_skills;
    Game game(no_skills);
    Game::read(in, game);
    game.next_day();
    game.add_money(-1);
    game.purge_inventories();
    std::stringbuf saved(std::ios_base::out);
    tavok::io::OStream out(&saved);
    Game::write(out, game);
}

void read_slots(tavok::io::IStream& in)
{
    using namespace tavok::sunvale;
    SavedSlots slots;
    read_saved_slots(in, slots);
    slots.has_any_game();
    std::stringbuf saved(std::ios_base::out);
    tavok::io::OStream out(&saved);
    write_saved_slots(out, slots);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::stringbuf buffer(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), std::ios_base::in);
    try
    {
        // The files' own exception mask: a failure or a skipped object throws.
        tavok::io::IStream in(&buffer);
        in.read_header();
        if (data[0] % 2 == 0)
            read_game(in);
        else
            read_slots(in);
    }
    catch (const std::exception&)
    {
    }
    return 0;
}
