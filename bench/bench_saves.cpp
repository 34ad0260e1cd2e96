// Saving and loading a game through the save store, as the day's end and the continue button do:
// the record written into memory, the autosave written to a file (temporary file, flush, rename)
// and the autosave read back into a new game with its catalogue. The game is one played for a
// while, its inventory holding 300 items of 30 kinds, standing on its farm (the field's grid, beds,
// an obstacle and water held). Targets on one core: save under 5 ms, load under 10 ms. The counter
// "bytes" gives the file's size.
#include "lumo/xml/Document.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/items/QuestItem.h"
#include "sunvale/items/Water.h"
#include "sunvale/saves/SavedGames.h"
#include "tavok/io/OStream.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace
{

using namespace tavok::sunvale;
namespace fs = std::filesystem;

// The farm's location, written where the game looks for locations while measured: a
// loaded farm reads its location again.
const char* const saves_bench_location = "bench_saves_farm";
// No storages: their pictures need the game's skin, which a benchmark has not.
const char* const saves_bench_location_xml =
    R"(<farm time="100000"><obstacle position="20 60" dimensions="60 30"/></farm>)";

// Water held on the farm. Plants, products and pests are left out: reading them back needs their
// pictures, and a benchmark has no skin.
void fill_farm(Farm& farm)
{
    for (int i = 0; i < 15; ++i)
        farm.inventory()->add_item(std::make_shared<Water>());
}

// A store in a folder of its own, holding the played game.
struct Saves
{
    Saves()
        : folder(fs::temp_directory_path() / "sunvale_bench_saves"),
          store((fs::remove_all(folder), folder.string()))
    {
        fs::create_directories("xml/locations");
        location_file = std::string("xml/locations/") + saves_bench_location + ".xml";
        std::ofstream(location_file) << saves_bench_location_xml;
        items_document()->set_attribute("weapons/simple_sword", "attack", L"1");
        store.new_game("adventure");
        Game& game = *store.game();
        for (int day = 0; day < 12; ++day)
            game.next_day();
        game.add_money(2500);
        game.add_experience(900);
        for (int i = 0; i < 300; ++i)
        {
            auto item = std::make_shared<QuestItem>();
            item->set_name("quest_item_" + std::to_string(i % 30));
            game.add_item(item);
        }
        for (int i = 0; i < 20; ++i)
            game.set_mark("story_mark_" + std::to_string(i));
        for (int i = 0; i < 4; ++i)
            game.open_location("location_" + std::to_string(i + 1));
        game.set_location(saves_bench_location);
        if (const std::shared_ptr<Farm> farm = game.farm(saves_bench_location))
            fill_farm(*farm);
        game.enter_farm();
        store.save_autosave();
    }
    ~Saves()
    {
        store.close();
        fs::remove_all(folder);
        std::error_code ignored;
        fs::remove(location_file, ignored);
        // Only when empty: the folders may be the game's own.
        fs::remove("xml/locations", ignored);
        fs::remove("xml", ignored);
    }

    fs::path folder;
    SavedGames store;
    std::string location_file;
};

Saves& saves()
{
    static Saves instance;
    return instance;
}

void BM_WriteRecord(benchmark::State& state)
{
    const Game& game = *saves().store.game();
    for (auto _ : state)
    {
        std::stringbuf buffer(std::ios_base::out);
        tavok::io::OStream out(&buffer);
        Game::write(out, game);
        benchmark::DoNotOptimize(buffer.str().size());
    }
}
BENCHMARK(BM_WriteRecord)->Unit(benchmark::kMicrosecond);

void BM_SaveAutosave(benchmark::State& state)
{
    SavedGames& store = saves().store;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.save_autosave());
    state.counters["bytes"] = static_cast<double>(fs::file_size(store.autosave_path("adventure")));
}
BENCHMARK(BM_SaveAutosave)->Unit(benchmark::kMillisecond);

void BM_LoadAutosave(benchmark::State& state)
{
    SavedGames reader(saves().folder.string());
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.load_autosave("adventure"));
    state.counters["bytes"] = static_cast<double>(fs::file_size(reader.autosave_path("adventure")));
}
BENCHMARK(BM_LoadAutosave)->Unit(benchmark::kMillisecond);

} // namespace
