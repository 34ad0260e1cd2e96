#pragma once

#include "lumo/a3d/TextureAnimation.h"

#include <cstdint>

namespace tavok::lumo::a3d
{

// The textures one after another at a fixed rate from a start time; held on the last one.
class TextureSequence final : public TextureAnimation
{
public:
    void write(io::OStream& out) const override;
    void read(io::IStream& in) override;

    int frame_at(float time) const override;
    float start_time() const override { return start_; }
    float end_time() const override { return static_cast<float>(count) * frame_duration + start_; }
    int frame_count() const override { return count; }

    void set_fps(float fps) { frame_duration = 1 / fps; }
    float fps() const { return 1 / frame_duration; }
    void set_start_time(float time) { start_ = time; }

    int32_t count = 0;
    float frame_duration = 0.033f;

private:
    float start_ = 0;
};

} // namespace tavok::lumo::a3d
