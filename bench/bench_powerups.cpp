// A bought power-up on the field, one 60 Hz frame at a time: its animation step with the hit
// mask kept up to date, and a hit test at the pointer, as the field view and the farm's cursor
// ask every frame. Beside it the direct way, which draws the frame into a new picture every
// frame. Nanoseconds per frame; "allocs" counts heap allocations per frame.
#include "CountingAllocator.h"
#include "lumo/anim/AnimationData.h"
#include "lumo/spots/AnimationSpot.h"
#include "lumo/xml/Document.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/powerups/FrameCopy.h"
#include "sunvale/powerups/Horn.h"
#include "tavok/properties/Properties.h"
#include "tavok/properties/Property.h"
#include "zest/graphics/MemoryImage.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

namespace
{

using namespace tavok::sunvale;

// A farm with a horn of one level: 8 frames of 64 x 64 played over a second, a round picture.
struct PowerUpField
{
    PowerUpField() : game(no_skills)
    {
        tavok::lumo::set_property_manager_registry(&registry);
        const std::string name = "bench_powerups_" + std::to_string(std::random_device{}());
        const std::string node = "root/shop/" + name + "/horn";
        put(node, "position", "300; 300");
        put(node, "dimensions", "64; 24");
        put(node + "/levels", "count", "1");
        put(node + "/levels/level_1", "min_stand_time", "1000");
        put(node + "/levels/level_1", "max_stand_time", "1000");
        std::filesystem::create_directories("xml/locations");
        file = "xml/locations/" + name + ".xml";
        std::ofstream(file) << R"(<farm time="100000"/>)";
        game.set_location(name);
        farm = game.farm(name);
        strip.Create(64 * 8, 64);
        uint32_t* bits = strip.GetBits();
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64 * 8; ++x)
            {
                const int dx = x % 64 - 32;
                const int dy = y - 32;
                bits[y * 64 * 8 + x] =
                    dx * dx + dy * dy < 900 ? 0xFF806040u + static_cast<uint32_t>(x / 64) : 0u;
            }
        strip.mNumCols = 8;
        horn = std::make_shared<Horn>(farm.get());
        horn->set_animation_source(
            [this](const std::string&)
            {
                auto spot = std::make_shared<tavok::lumo::AnimationSpot>();
                spot->set_image(&strip);
                spot->set_play_time(1.0f);
                spot->set_loop(true);
                return spot;
            });
        horn->load_level();
        horn->raise_level();
    }
    ~PowerUpField()
    {
        horn.reset();
        farm.reset();
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        std::filesystem::remove("xml/locations", ignored);
        std::filesystem::remove("xml", ignored);
        tavok::lumo::set_property_manager_registry(nullptr);
    }
    void put(const std::string& set_name, const std::string& key, const std::string& value)
    {
        tavok::properties::Properties* set = common.find_properties(set_name);
        if (!set)
            set = common.create_properties(set_name);
        set->add_property(std::make_shared<tavok::properties::Property>(key, value));
    }

    tavok::lumo::PropertyManagerRegistry registry;
    tavok::lumo::LumoPropertyManager& common =
        registry.create_manager(tavok::lumo::common_property_manager_id, "");
    tavok::lumo::xml::Document no_skills;
    Game game;
    std::shared_ptr<Farm> farm;
    Zest::MemoryImage strip;
    std::shared_ptr<Horn> horn;
    std::string file;
};

// The pointer sweeps across the picture, a pixel a frame.
tavok::math::Point2<int> pointer(int frame)
{
    return {290 + frame % 84, 260 + (frame / 84) % 64};
}

void PowerUpFrameAndHit(benchmark::State& state)
{
    PowerUpField field;
    int frame = 0;
    int hits = 0;
    const long before = bench::allocations.load();
    for (auto _ : state)
    {
        field.horn->update(1.0f / 60.0f);
        hits += field.horn->hit_test(pointer(frame++)) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(bench::allocations.load() - before),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(PowerUpFrameAndHit)->Unit(benchmark::kNanosecond);

void PowerUpFrameAndHitDirect(benchmark::State& state)
{
    PowerUpField field;
    tavok::lumo::AnimationSpot& animation = *field.horn->animation();
    int frame = 0;
    int hits = 0;
    const long before = bench::allocations.load();
    for (auto _ : state)
    {
        animation.calculate(1.0f / 60.0f);
        std::unique_ptr<Zest::MemoryImage> mask = draw_frame_copy(animation);
        const tavok::math::Point2<int> at = pointer(frame++);
        const int x = at.x() - animation.position().x();
        const int y = at.y() - animation.position().y();
        if (x >= 0 && y >= 0 && x < mask->GetWidth() && y < mask->GetHeight())
            hits += mask->GetBits()[y * mask->GetWidth() + x] > 0x00FFFFFFu ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(bench::allocations.load() - before),
                                                  benchmark::Counter::kAvgIterations);
}
BENCHMARK(PowerUpFrameAndHitDirect)->Unit(benchmark::kNanosecond);

} // namespace
