// Reads arbitrary bytes as a sprite animation's frame file ("_anim.dat"): every input must
// load or fail with the file named, never crash, and a loaded animation answers every frame.
#include "FuzzInputFile.h"
#include "lumo/anim/AnimationOptimizedData.h"
#include "tavok/io/Failure.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzInputFile file("fuzz_anim_data_", "_anim.dat", data, size);
    tavok::lumo::AnimationOptimizedData animation;
    try
    {
        if (!animation.load(file.path()))
            return 0;
    }
    catch (const tavok::io::Failure& failure)
    {
        if (std::string(failure.what()).rfind(file.path(), 0) != 0)
            __builtin_trap();
        return 0;
    }
    // One index past the end reads the empty frame.
    volatile int64_t sink = animation.frame_size().width();
    for (int i = 0; i <= animation.frame_count(); ++i)
        sink = sink + animation.frame(static_cast<unsigned>(i)).source.width();
    return 0;
}
