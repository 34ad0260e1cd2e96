// Saving and loading a game through the save store, as the day's end and the continue button do:
// the record written into memory, the autosave written to a file (temporary file, flush, rename)
// and the autosave read back into a new game with its catalogue. The game is one played for a
// while, its inventory holding 300 items of 30 kinds. Targets on one core: save under 5 ms,
// load under 10 ms. The counter "bytes" gives the file's size.
#include "lumo/xml/Document.h"
#include "sunvale/game/Game.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/items/QuestItem.h"
#include "sunvale/saves/SavedGames.h"
#include "tavok/io/OStream.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

namespace
{

using namespace tavok::sunvale;
namespace fs = std::filesystem;

// A store in a folder of its own, holding the played game.
struct Saves
{
    Saves()
        : folder(fs::temp_directory_path() / "sunvale_bench_saves"),
          store((fs::remove_all(folder), folder.string()))
    {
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
        store.save_autosave();
    }
    ~Saves() { fs::remove_all(folder); }

    fs::path folder;
    SavedGames store;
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
