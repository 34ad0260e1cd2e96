// One step of a busy farm (30 pests, 40 products lying on the field, 20 products in flight) and the
// cursor's question over it, as the game screen asks them every frame.
#include "BenchPest.h"
#include "lumo/xml/Document.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/field/DropProductController.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/Product.h"
#include "sunvale/plants/FlyingProduct.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

namespace
{

using namespace tavok::sunvale;
using benchfarm::BenchPest;

// A farm of a plain location file with a day that never ends while measured.
struct BusyFarm
{
    BusyFarm() : game(no_skills)
    {
        const std::string name = "bench_farm_" + std::to_string(std::random_device{}());
        std::filesystem::create_directories("xml/locations");
        file = "xml/locations/" + name + ".xml";
        std::ofstream(file)
            << R"(<farm time="100000"><obstacle position="20 60" dimensions="60 30"/></farm>)";
        game.set_location(name);
        farm = game.farm(name);
        for (int i = 0; i < 30; ++i)
            farm->add_bug(std::make_shared<BenchPest>(
                tavok::math::Vector2<float>{100.0f + (i % 10) * 60, 100.0f + (i / 10) * 120}));
        for (int i = 0; i < 60; ++i)
        {
            const tavok::math::Point2<int> from{50 + (i % 12) * 60, 450};
            const tavok::math::Point2<int> to{from.x() + 20, i < 40 ? 450 : 300};
            auto controller = std::make_shared<DropProductController>(from, to);
            // The first 40 have landed; the last 20 are still in the air.
            if (i < 40)
                controller->finish();
            else
                farm->controllers().add(controller);
            farm->add_flying_product(std::make_shared<FlyingProduct>(
                farm->way_map().reserve_around(to, 25), controller, std::make_shared<Product>(), nullptr));
        }
    }
    ~BusyFarm()
    {
        farm.reset();
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        // Only when empty: the folders may be the game's own.
        std::filesystem::remove("xml/locations", ignored);
        std::filesystem::remove("xml", ignored);
    }

    tavok::lumo::xml::Document no_skills;
    Game game;
    std::shared_ptr<Farm> farm;
    std::string file;
};

void FarmUpdate(benchmark::State& state)
{
    BusyFarm busy;
    for (auto _ : state)
        busy.farm->update(0.032f);
    state.counters["pests"] = static_cast<double>(busy.farm->bugs().size());
}
BENCHMARK(FarmUpdate);

void FarmCursor(benchmark::State& state)
{
    BusyFarm busy;
    int x = 0;
    for (auto _ : state)
    {
        x = (x + 7) % 800;
        benchmark::DoNotOptimize(busy.farm->cursor_kind_at({x, 300}));
    }
}
BENCHMARK(FarmCursor);

} // namespace
