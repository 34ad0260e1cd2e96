// Reads arbitrary bytes as a particle settings file: every input must load or fail with the
// file named, never crash, and loaded settings must run and draw an effect safely.
#include "FuzzInputFile.h"
#include "lumo/particles/ParticleEffects.h"
#include "lumo/particles/ParticleSettings.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <cstdint>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzInputFile file("fuzz_particles_", ".psi", data, size);
    tavok::lumo::ParticleSettings settings;
    try
    {
        settings = tavok::lumo::load_particle_settings(file.path());
    }
    catch (const std::runtime_error& error)
    {
        if (std::string(error.what()).rfind(file.path(), 0) != 0)
            __builtin_trap();
        return 0;
    }
    static Zest::MemoryImage* screen = []
    {
        auto* image = new Zest::MemoryImage();
        image->Create(64, 64);
        return image;
    }();
    static Zest::MemoryImage* dot = []
    {
        auto* image = new Zest::MemoryImage();
        image->Create(4, 4);
        return image;
    }();
    tavok::lumo::ParticleEffects effects;
    tavok::lumo::ParticleEmitter* emitter = effects.add(settings, dot, 32, 32);
    Zest::Graphics g(screen);
    for (int frame = 0; frame < 8; ++frame)
    {
        effects.update(0.03f);
        if (effects.contains(emitter))
            emitter->move_to(32.0f + static_cast<float>(frame), 32, frame % 2 == 0);
        effects.draw(&g);
    }
    return 0;
}
