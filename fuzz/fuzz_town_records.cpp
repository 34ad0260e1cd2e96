// Reads arbitrary bytes as a town's saved records: the first byte picks the record (a whole
// town, a quest manager, a farm snapshot, a trader), the rest is the stream. Every input must end
// in a record or a failed stream, never a crash or a leak, and a town read must play on: its
// quests are evaluated, its day's actions and answers run, and it is written again.
#include "FuzzRecordKinds.h"
#include "lumo/xml/Document.h"
#include "sunvale/game/Game.h"
#include "sunvale/towns/SimpleTown.h"
#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

namespace
{

void play(tavok::sunvale::Town& town)
{
    tavok::sunvale::QuestManager& manager = town.quest_manager();
    manager.update_quests();
    manager.run_action_answers();
    manager.run_quest_actions("on_end_day");
    manager.take_answer_snapshots();
    manager.answers_changed();
    std::stringbuf buffer(std::ios_base::out);
    tavok::io::OStream out(&buffer);
    town.write(out);
}

void read_record(uint8_t kind, tavok::io::IStream& in)
{
    using namespace tavok::sunvale;
    static const tavok::lumo::xml::Document no_skills;
    Game game(no_skills);
    switch (kind % 4)
    {
    case 0:
    {
        SimpleTown town(game);
        town.read(in);
        if (in.ok())
            play(town);
        break;
    }
    case 1:
    {
        Town town(game, "fuzz_town");
        town.quest_manager().read(in);
        if (in.ok())
            play(town);
        break;
    }
    case 2:
    {
        FarmSnapshot snapshot;
        snapshot.read(in);
        break;
    }
    default:
    {
        Trader trader;
        trader.read(in);
        std::map<std::string, Trader::ItemList> taken;
        trader.sell_goods(game.inventory(), taken);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_record_kinds(data, size, read_record);
}
