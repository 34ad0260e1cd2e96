// Particle effects and animated sprites in software: the cost of one simulation step per
// particle, a draw of 500 particles (the effect pool's cap) into an 800 x 600 surface, and 50
// animated sprites advanced and drawn plain and transformed. There is no peer library here:
// the measures stand against the frame budget (500 particles should draw in under 1 ms on one
// core).
#include "lumo/particles/ParticleEffects.h"
#include "lumo/spots/AnimationSpot.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/raster/RasterDrawTable.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{

// A square picture with a soft round shape, so blending has work to do.
std::unique_ptr<Zest::MemoryImage> picture(int width, int height, int columns = 1, int rows = 1)
{
    auto image = std::make_unique<Zest::MemoryImage>();
    image->Create(width, height);
    uint32_t* bits = image->GetBits();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const int dx = x % (width / columns) - width / columns / 2;
            const int dy = y % (height / rows) - height / rows / 2;
            const int d = dx * dx + dy * dy;
            const uint32_t alpha = d < 100 ? 255u : d < 400 ? 128u : 0u;
            bits[y * width + x] = alpha << 24 | 0x00FFC040u;
        }
    image->MarkBitsChanged();
    image->mNumCols = columns;
    image->mNumRows = rows;
    return image;
}

tavok::lumo::ParticleSettings sparkle()
{
    tavok::lumo::ParticleSettings s;
    s.emission = 50000; // fills the pool on the first step
    s.lifetime = -1;
    s.particle_life_min = 100;
    s.particle_life_max = 100;
    s.spread = 6.28f;
    s.speed_min = 0.2f;
    s.speed_max = 1.0f;
    s.gravity_min = 0.1f;
    s.gravity_max = 0.3f;
    s.radial_accel_min = -0.2f;
    s.radial_accel_max = 0.2f;
    s.size_start = 1;
    s.size_end = 0.5f;
    s.spin_start = 0;
    s.spin_end = 2;
    s.color_start = {1, 1, 1, 1};
    s.color_end = {1, 0.5f, 0, 0.2f};
    return s;
}

void BM_ParticleStep(benchmark::State& state)
{
    tavok::lumo::ParticleEmitter emitter(sparkle());
    emitter.fire_at(400, 300);
    emitter.update(0.01f);
    for (auto _ : state)
    {
        emitter.update(0.01f);
        benchmark::DoNotOptimize(emitter.particle_count());
    }
    state.SetItemsProcessed(state.iterations() * emitter.particle_count());
    state.counters["particles"] = emitter.particle_count();
}
BENCHMARK(BM_ParticleStep);

void BM_Draw500Particles(benchmark::State& state)
{
    Zest::MemoryImage screen;
    screen.Create(800, 600);
    screen.ClearBits();
    const auto dot = picture(16, 16);
    tavok::lumo::ParticleEffects effects;
    effects.add(sparkle(), dot.get(), 400, 300);
    effects.update(0.2f);
    Zest::Graphics g(&screen);
    for (auto _ : state)
        effects.draw(&g);
    state.SetItemsProcessed(state.iterations() * tavok::lumo::ParticleEmitter::max_particles);
}
BENCHMARK(BM_Draw500Particles)->Unit(benchmark::kMicrosecond);

// 50 sprites of 64 x 64 frames on a 4 x 2 sheet, advanced one frame time and drawn.
void animated_sprites(benchmark::State& state, bool transformed)
{
    Zest::RasterInitDrawTable();
    Zest::MemoryImage screen;
    screen.Create(800, 600);
    screen.ClearBits();
    const auto sheet = picture(256, 128, 4, 2);
    std::vector<std::unique_ptr<tavok::lumo::AnimationSpot>> spots;
    for (int i = 0; i < 50; ++i)
    {
        auto spot = std::make_unique<tavok::lumo::AnimationSpot>();
        spot->set_image(sheet.get());
        spot->set_play_time(0.8f);
        spot->set_loop(true);
        spot->play();
        spot->set_position({(i % 10) * 75, (i / 10) * 110});
        if (transformed)
        {
            spot->set_scale(1.25f);
            spot->set_angle(0.1f * static_cast<float>(i));
        }
        spots.push_back(std::move(spot));
    }
    Zest::Graphics g(&screen);
    for (auto _ : state)
        for (auto& spot : spots)
        {
            spot->calculate(0.016f);
            spot->draw(&g);
        }
    state.SetItemsProcessed(state.iterations() * 50);
}

void BM_AnimatedSpritesPlain(benchmark::State& state)
{
    animated_sprites(state, false);
}
BENCHMARK(BM_AnimatedSpritesPlain)->Unit(benchmark::kMicrosecond);

void BM_AnimatedSpritesTransformed(benchmark::State& state)
{
    animated_sprites(state, true);
}
BENCHMARK(BM_AnimatedSpritesTransformed)->Unit(benchmark::kMicrosecond);

} // namespace
