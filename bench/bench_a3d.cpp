// One frame of the main menu's animated background (data/main_menu/farm.a3d, as the build writes
// it) drawn in software at 800 x 600: every controller brought to the frame's time, the chunks
// built and the triangles rasterized. The counter gives the heap allocations per frame after the
// first. Run it on one core (taskset -c 0) for the figure of the target.
#include "CountingAllocator.h"
#include "lumo/a3d/Animation.h"
#include "lumo/a3d/AnimationFile.h"
#include "lumo/stream/PakIFStream.h"
#include "tavok/math/Matrix4.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/imagefile/ImageLib.h"
#include "zest/raster/RasterDrawTable.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace
{
using tavok::lumo::a3d::Animation;

const std::string kFolder = std::string(SUNVALE_DATA_DIR) + "/data/main_menu/";

std::shared_ptr<Zest::Image> LoadTexture(const std::string& name)
{
    const std::unique_ptr<ImageLib::Image> file = ImageLib::LoadImageFile(kFolder + name, false);
    if (!file)
        return nullptr;
    auto image = std::make_shared<Zest::MemoryImage>();
    image->SetBits(file->GetBits(), file->GetWidth(), file->GetHeight());
    return image;
}

// The scene with its textures read from the data folder (the game's texture cache needs a skin).
std::unique_ptr<Animation> LoadScene()
{
    auto animation = std::make_unique<Animation>();
    tavok::lumo::PakIFStream in(kFolder + "farm.a3d");
    if (!in.is_open())
        return nullptr;
    read_animation(in, *animation);
    for (auto& object : animation->objects)
    {
        auto& material = object.material;
        if (material.textures.empty())
            material.image = LoadTexture(material.texture);
        for (const std::string& name : material.textures)
            material.images.push_back(LoadTexture(name));
        if (!material.images.empty())
            material.image = material.images.front();
    }
    return animation;
}

void MainMenuFrame(benchmark::State& state)
{
    Zest::RasterInitDrawTable();
    const std::unique_ptr<Animation> animation = LoadScene();
    if (!animation)
    {
        state.SkipWithError("no data/main_menu/farm.a3d: build game_data first");
        return;
    }
    Zest::MemoryImage screen;
    screen.Create(800, 600);
    screen.ClearBits();
    Zest::Graphics graphics(&screen);
    const Zest::Color white(255, 255, 255, 255);
    float time = 0;
    animation->render_at(graphics, 0, 0, time, 1, white, -1); // first frame: buffers and scratch
    const long before = bench::allocations.load();
    for (auto _ : state)
    {
        time += 1.0f / 60;
        animation->render_at(graphics, 0, 0, time, 1, white, -1);
        benchmark::DoNotOptimize(screen.GetBits());
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(MainMenuFrame)->Unit(benchmark::kMillisecond);

} // namespace
