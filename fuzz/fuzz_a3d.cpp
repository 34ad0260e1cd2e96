// Reads arbitrary bytes as an ".a3d" animation: every input must load or fail with the file named,
// never crash; a loaded animation is evaluated, measured and drawn at a few times.
#include "FuzzInputFile.h"
#include "lumo/a3d/Animation.h"
#include "lumo/a3d/AnimationLoader.h"
#include "lumo/a3d/TextureCache.h"
#include "tavok/io/Failure.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/raster/RasterDrawTable.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzInputFile file("fuzz_a3d_", ".a3d", data, size);
    Zest::RasterInitDrawTable();
    std::shared_ptr<tavok::lumo::a3d::Animation> animation;
    try
    {
        // Without a skin no texture loads: the silent mode remembers the misses.
        animation = tavok::lumo::a3d::load_animation(file.path(), 2);
    }
    catch (const tavok::io::Failure& failure)
    {
        if (std::string(failure.what()).rfind(file.path(), 0) != 0)
            __builtin_trap();
        return 0;
    }
    if (!animation)
        return 0;
    // Every material gets a picture, so that drawing reaches the rasterizer.
    const auto picture = std::make_shared<Zest::MemoryImage>();
    const uint32_t texels[4] = {0xFFFF0000u, 0x8000FF00u, 0x000000FFu, 0xFFFFFFFFu};
    picture->SetBits(texels, 2, 2);
    for (auto& object : animation->objects)
    {
        object.material.image = picture;
        for (auto& image : object.material.images)
            image = picture;
    }
    Zest::MemoryImage screen;
    screen.Create(64, 48);
    Zest::Graphics graphics(&screen);
    volatile float sink = animation->duration();
    for (const float time : {0.0f, 0.7f, 3.5f, -2.0f})
    {
        animation->render_at(graphics, 32, 24, time, 0.25f, Zest::Color(255, 255, 255, 200), -1);
        const auto box = animation->dimensions(time);
        sink = sink + box.min().x() + static_cast<float>(animation->get_pixel({0, 0}, time));
        for (const auto& [name, track] : animation->named_transformations)
            sink = sink + animation->named_position(name, time).x();
    }
    animation.reset();
    if (tavok::lumo::a3d::TextureCache::instance().size() != 0)
        __builtin_trap(); // a texture outlived its animation
    return 0;
}
