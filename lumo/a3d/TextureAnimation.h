#pragma once

#include "tavok/io/Object.h"

namespace tavok::lumo::a3d
{

// Which texture of a material stands at a local time; shared by the controllers that use it.
class TextureAnimation : public io::Object
{
public:
    void write(io::OStream&) const override {}
    void read(io::IStream&) override {}

    virtual int frame_at(float time) const = 0;
    virtual float start_time() const = 0;
    virtual float end_time() const = 0;
    // The number of textures the animation picks from; every frame lies below it.
    virtual int frame_count() const = 0;
};

} // namespace tavok::lumo::a3d
