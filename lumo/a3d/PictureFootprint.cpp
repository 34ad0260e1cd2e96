/*
 * Takes a snapshot of what an instance draws and turns the difference of two snapshots into a
 * screen box. of evaluates the animation and copies each chunk's vertices and material state;
 * changes compares two such copies in chunk order, and box_of projects the corners of a differing
 * chunk to pixels. Once a snapshot is taken, its material and image pointers are only compared,
 * never followed.
 */
#include "lumo/a3d/PictureFootprint.h"

#include "lumo/a3d/Animation.h"
#include "lumo/a3d/AnimationRender.h"

#include <algorithm>
#include <cmath>

namespace tavok::lumo::a3d
{
namespace
{
bool same_vertex(const Zest::TexturedVertex& a, const Zest::TexturedVertex& b)
{
    return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v && a.color == b.color;
}
} // namespace

// The image is compared apart from the material, as a controller can change the image while the
// material stays the same object.
bool PictureFootprint::Chunk::operator==(const Chunk& other) const
{
    return material == other.material && image == other.image && alpha == other.alpha &&
           blend_mode == other.blend_mode &&
           std::equal(vertices.begin(), vertices.end(), other.vertices.begin(), other.vertices.end(),
                      same_vertex);
}

PictureFootprint PictureFootprint::of(const AnimationRender& instance)
{
    PictureFootprint print;
    print.colour_ = instance.colour();
    print.draw_mode_ = instance.draw_mode();
    print.blend_filter_ = instance.blend_filter();
    instance.build_transform(print.transform_);
    Animation* animation = instance.animation().get();
    if (!animation)
        return print;
    // Evaluates the animation at the instance's time, so it comes before chunks() is read.
    animation->get_render_chunks(instance.time());
    for (const RenderChunk* chunk : animation->chunks())
    {
        const Material& material = *chunk->material;
        // Image, alpha and blend mode are copied because the next evaluation can change them in
        // the same material.
        print.chunks_.push_back(
            {&material, material.image.get(), material.alpha, material.blend_mode, chunk->vertices});
    }
    return print;
}

// Whole pixels around the chunk's corners, one more on each side: the rasterizer rounds the
// corners and the off-road blend rounds its scratch box outwards.
math::Rect<int> PictureFootprint::box_of(const Chunk& chunk) const
{
    if (chunk.vertices.empty())
        return {};
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Zest::TexturedVertex& v : chunk.vertices)
    {
        const float x = v.x * transform_.m00() + v.y * transform_.m10() + transform_.m30();
        const float y = v.x * transform_.m01() + v.y * transform_.m11() + transform_.m31();
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    // Far outside any screen: clamped so that the box stays within int.
    const auto pixel = [](float value) { return static_cast<int>(std::clamp(value, -1.0e6f, 1.0e6f)); };
    // Corners from x 10.3 to 20.2 give 10 - 1 = 9 on the left and 21 + 2 = 23 on the right.
    return {pixel(std::floor(x0)) - 1, pixel(std::floor(y0)) - 1, pixel(std::ceil(x1)) + 2,
            pixel(std::ceil(y1)) + 2};
}

std::optional<math::Rect<int>> PictureFootprint::changes(const PictureFootprint& before,
                                                         const PictureFootprint& after)
{
    // The first four affect the whole picture, and chunks can be paired by index only when their
    // counts match.
    if (before.transform_ != after.transform_ || before.colour_ != after.colour_ ||
        before.draw_mode_ != after.draw_mode_ || before.blend_filter_ != after.blend_filter_ ||
        before.chunks_.size() != after.chunks_.size())
        return std::nullopt;
    math::Rect<int> area;
    for (size_t i = 0; i < before.chunks_.size(); ++i)
    {
        const Chunk& old_chunk = before.chunks_[i];
        const Chunk& new_chunk = after.chunks_[i];
        // Chunks are drawn in depth order: a different order is a different picture.
        if (old_chunk.material != new_chunk.material)
            return std::nullopt;
        if (old_chunk == new_chunk)
            continue;
        // Both boxes are needed: the old one covers pixels the chunk leaves, the new one those it
        // enters.
        area = area.united(before.box_of(old_chunk)).united(after.box_of(new_chunk));
    }
    return area;
}

} // namespace tavok::lumo::a3d
