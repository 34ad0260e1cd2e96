// One step of a busy farm (30 pests, 40 products lying on the field, 20 products in flight) and the
// cursor's question over it, as the game screen asks them every frame.
#include "lumo/xml/Document.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/farm/FarmPest.h"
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

class BenchPest : public FarmPest
{
public:
    explicit BenchPest(tavok::math::Vector2<float> at) : at_(at) {}
    Bug* as_bug() override { return nullptr; }
    const std::string& name() const override { return kind_; }
    const tavok::math::Vector2<float>& position() const override { return at_; }
    int click_radius() const override { return 25; }
    bool is_target_shown() const override { return false; }
    const tavok::math::Point2<int>& target_offset() const override { return offset_; }
    void show_new_target() override {}
    void hide_target() override {}
    void hit(float, float) override {}
    bool is_dead() const override { return false; }
    bool has_left() const override { return false; }
    int exp() const override { return 1; }
    void calculate(float dt) override { at_ = {at_.x() + dt, at_.y()}; }
    void queue_hint() override {}
    int draw_order() const override { return static_cast<int>(at_.y()); }
    void update(float) override {}
    void draw(Zest::Graphics*) override {}

private:
    std::string kind_ = "beetle";
    tavok::math::Vector2<float> at_;
    tavok::math::Point2<int> offset_{0, 0};
};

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
