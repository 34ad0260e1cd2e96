#pragma once

#include "tavok/math/Matrix4.h"
#include "tavok/math/Rect.h"
#include "zest/graphics/Color.h"
#include "zest/graphics/TexturedVertex.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Zest
{
class Image;
}

namespace tavok::lumo::a3d
{

class AnimationRender;
class Material;

// What an instance puts on the screen at its time, chunk by chunk, kept so that two pictures can
// be compared without drawing either: only the part where they differ needs drawing again.
class PictureFootprint
{
public:
    // The instance's picture at its own time (evaluates its animation there).
    static PictureFootprint of(const AnimationRender& instance);

    // The box, in whole pixels, of every pixel that may differ between the two pictures: empty
    // when none does, nullopt when they cannot be told apart chunk by chunk.
    static std::optional<math::Rect<int>> changes(const PictureFootprint& before,
                                                  const PictureFootprint& after);

private:
    struct Chunk
    {
        const Material* material = nullptr;
        const Zest::Image* image = nullptr;
        float alpha = 0;
        int32_t blend_mode = 0;
        std::vector<Zest::TexturedVertex> vertices;

        bool operator==(const Chunk& other) const;
    };

    math::Rect<int> box_of(const Chunk& chunk) const;

    math::Matrix4<float> transform_;
    Zest::Color colour_;
    int draw_mode_ = -1;
    int blend_filter_ = -1;
    std::vector<Chunk> chunks_;
};

} // namespace tavok::lumo::a3d
