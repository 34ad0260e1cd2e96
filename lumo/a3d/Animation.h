#pragma once

#include "lumo/a3d/RenderChunk.h"
#include "lumo/a3d/SceneObject.h"
#include "tavok/interpolation/TransformationController.h"
#include "tavok/math/Matrix4.h"
#include "tavok/math/Point2.h"
#include "tavok/math/Rect.h"
#include "tavok/math/Vector2.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zest
{
class Color;
class Graphics;
class Image;
class MemoryImage;
} // namespace Zest

namespace tavok::lumo
{
class Skin;
}

namespace tavok::lumo::a3d
{

// A small 3D scene played as a 2D picture: scene objects whose meshes are projected
// orthographically (x right, y up, z for the order only) and drawn as textured triangles.
// Evaluation is cached by time: drawing, measuring and hit-testing one time again reuse it.
class Animation
{
public:
    // A chunk of more triangles is not drawn.
    static constexpr int max_chunk_triangles = 5000;

    Animation();
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;
    ~Animation();

    void load_textures(Skin* skin, const std::string& folder, int error_mode);
    void replace_texture(const std::string& name, const std::shared_ptr<Zest::Image>& image);

    // Brings every controller to the time (nothing when it is the time last applied).
    void set_time(float t);
    // Makes the chunks current for the time.
    void get_render_chunks(float t);
    // The chunks of the last evaluation, in drawing order.
    const std::vector<const RenderChunk*>& chunks() const { return chunks_; }

    // Draws the chunks through transform; draw_mode -1 keeps each material's own, blend_filter
    // -1 draws every chunk, else only those of materials with that draw mode.
    void render(Zest::Graphics& graphics, const math::Matrix4<float>& transform, float time,
                const Zest::Color& colour, int draw_mode, int blend_filter);
    void render_at(Zest::Graphics& graphics, float x, float y, float time, float scale,
                   const Zest::Color& colour, int draw_mode);
    void render_at(Zest::Graphics& graphics, const math::Point2<float>& at, float time, float scale,
                   const Zest::Color& colour, int draw_mode);
    void render_at_flipped(Zest::Graphics& graphics, float x, float y, float time, float scale,
                           const Zest::Color& colour);

    // The box of every chunk vertex at the time; (1e7, 1e7, -999999, -999999) without any.
    math::Rect<float> dimensions(float time);
    // The ARGB pixel the animation draws at the point, 0 outside its box.
    uint32_t get_pixel(const math::Point2<float>& point, float time);
    // The end of the controllers' ranges; 0 when every controller's range is empty.
    float duration() const;
    bool has_looping_controller() const;
    // The frame of a named track at the time with y pointing down; the identity for an unknown name.
    math::Matrix4<float> named_transform(const std::string& name, float time);
    math::Vector2<float> named_position(const std::string& name, float time);

    std::vector<SceneObject> objects;
    // Attachment tracks by name (none in the oldest files).
    std::map<std::string, g::TransformationController> named_transformations;
    float chunks_time = -1;
    float time = -1;

private:
    template <typename Visit> void for_each_controller(Visit visit) const;
    // The named track's frame at the time (advancing its clock); null for an unknown name.
    bool named_frame(const std::string& name, float time, math::Matrix4<float>& frame);
    void draw_off_road(Zest::Graphics& graphics, Zest::Image* image, int triangles, int draw_mode,
                       const Zest::Color& colour);

    // One chunk per scene object, reused from evaluation to evaluation; chunks_ orders those used.
    std::vector<RenderChunk> chunk_pool_;
    std::vector<const RenderChunk*> chunks_;
    // Where draw modes the software rasterizer does not blend are drawn first.
    std::unique_ptr<Zest::MemoryImage> scratch_;
};

} // namespace tavok::lumo::a3d
