#pragma once

#include "lumo/a3d/TextureAnimation.h"
#include "tavok/interpolation/DiscreteInterpolator.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavok::lumo::a3d
{

// Keyed texture changes: each key holds its texture from its time on.
class TextureSwitcher final : public TextureAnimation
{
public:
    using Keys = g::DiscreteInterpolator<g::DiscreteKey<int>>;

    void write(io::OStream& out) const override;
    void read(io::IStream& in) override;

    int frame_at(float time) const override;
    float start_time() const override { return 0; }
    float end_time() const override { return end_; }
    int frame_count() const override { return count; }

    // A key at a time already keyed is dropped.
    void add_key(float time, int index);
    void clear();
    const Keys& keys() const { return keys_; }
    void set_end_time(float time) { end_ = time; }

    std::vector<std::string> textures;
    int32_t count = 0;

private:
    Keys keys_;
    float end_ = 1.0e12f;
};

} // namespace tavok::lumo::a3d
