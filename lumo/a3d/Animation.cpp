/*
 * Plays and draws a keyframed scene of textured meshes on a 2D graphics target. A time first moves
 * the controllers of every object, then each static or morphing mesh is projected into a pooled
 * chunk, and the chunks are ordered by depth. Drawing copies one chunk at a time through the
 * caller's matrix into a shared vertex buffer and hands it to the graphics, by way of a scratch
 * picture where the rasterizer cannot blend. Chunks are cached for the last time asked for, so
 * measuring, probing and drawing at one time share the work.
 */
#include "lumo/a3d/Animation.h"

#include "tavok/diag/ProfileScope.h"
#include "zest/display/DDImage.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace tavok::lumo::a3d
{
namespace
{
using Matrix = math::Matrix4<float>;
using Zest::TexturedVertex;

// Three vertices for each triangle of the largest chunk allowed; render skips larger chunks, which
// would run past the end.
constexpr int buffer_vertices = 3 * Animation::max_chunk_triangles;

// The vertices of the chunk being drawn, shared by all animations and kept until exit.
TexturedVertex* shared_buffer()
{
    // Allocated at the first draw. Each chunk overwrites the one before, so its triangles must be
    // drawn before the next is copied, and two threads must not render at once.
    static const std::unique_ptr<TexturedVertex[]> buffer(new TexturedVertex[buffer_vertices]);
    return buffer.get();
}

Matrix scale_matrix(float x, float y, float z)
{
    Matrix m(math::identity);
    m.set_m00(x);
    m.set_m11(y);
    m.set_m22(z);
    return m;
}

// The offsets sit in the fourth row because points are row vectors multiplied from the left, as
// transform does.
Matrix translate_matrix(float x, float y, float z)
{
    Matrix m(math::identity);
    m.set_m30(x);
    m.set_m31(y);
    m.set_m32(z);
    return m;
}

Matrix product(const Matrix& a, const Matrix& b)
{
    Matrix m;
    m.product(a, b);
    return m;
}

// (p, 1) x m, all four components.
struct Point4
{
    float x, y, z;
};
Point4 transform(const Matrix& m, float x, float y, float z)
{
    return {x * m.m00() + y * m.m10() + z * m.m20() + m.m30(),
            x * m.m01() + y * m.m11() + z * m.m21() + m.m31(),
            x * m.m02() + y * m.m12() + z * m.m22() + m.m32()};
}

// One byte of a packed colour: shift 8 of 0x11223344 gives 0x33.
uint8_t channel(uint32_t colour, int shift)
{
    return static_cast<uint8_t>((colour >> shift) & 0xFF);
}

// Channel by channel, rounded: a blend of the packed number would carry one channel into the next.
uint32_t blend_colour(uint32_t a, uint32_t b, float w)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        // Halfway from 0 to 255 is 127.5, which rounds to 128. The clamp keeps a weight outside
        // 0..1 from spilling into the neighbouring channel.
        const float from = channel(a, shift);
        const float value = from + (static_cast<float>(channel(b, shift)) - from) * w;
        result |= static_cast<uint32_t>(std::clamp(std::lround(value), 0L, 255L)) << shift;
    }
    return result;
}

// The chunk's vertex for a mesh vertex: projected with y flipped onto pixel centres.
void project(const Vertex& v, const Matrix& object, const Matrix& texture, TexturedVertex& out, float& depth)
{
    // With identity matrices a vertex at (10, 4, 2) becomes x 9.5, y -4.5 and depth -2.
    const Point4 p = transform(object, v.position.x(), v.position.y(), v.position.z());
    out.x = p.x - 0.5f;
    out.y = -p.y - 0.5f;
    // The texture coordinate is transformed as (u, v, 1, 1), so offsets in the third and the
    // fourth row both count.
    out.u = v.uv.x() * texture.m00() + v.uv.y() * texture.m10() + texture.m20() + texture.m30();
    out.v = v.uv.x() * texture.m01() + v.uv.y() * texture.m11() + texture.m21() + texture.m31();
    out.color = v.colour;
    depth = -p.z;
}

bool indices_within(const std::vector<int32_t>& indices, size_t count)
{
    return std::all_of(indices.begin(), indices.end(),
                       [count](int32_t i) { return i >= 0 && static_cast<size_t>(i) < count; });
}

// Whether every index and key of the morph addresses a vertex and a frame.
bool morph_is_valid(const MeshMorph& morph)
{
    // The chunk builder dereferences the first key it is given without a test, so a morph without
    // keys has to be refused here.
    if (morph.frame_interpolator.keys().empty())
        return false;
    for (const auto& key : morph.frame_interpolator.keys())
        if (key.value < 0 || static_cast<size_t>(key.value) >= morph.frames.size())
            return false;
    // One index list serves all frames, so it must fit the shortest of them, not just the two
    // being blended.
    return std::all_of(morph.frames.begin(), morph.frames.end(),
                       [&](const std::vector<Vertex>& frame)
                       { return indices_within(morph.indices, frame.size()); });
}

bool build_static_chunk(const StaticMesh& mesh, const Matrix& object, const Matrix& texture,
                        RenderChunk& chunk)
{
    const ProfileScope scope("a3d::Animation::render.create_static_mesh_chunks");
    // Checked before anything is written: a refused mesh returns false and its pooled chunk stays
    // out of the draw list.
    if (!indices_within(mesh.indices, mesh.vertices.size()))
        return false;
    chunk.vertices.resize(mesh.indices.size());
    // Indices are expanded to one vertex per corner, in index order. Each call to project
    // overwrites the depth, so the chunk keeps that of its last corner.
    for (size_t i = 0; i < mesh.indices.size(); ++i)
        project(mesh.vertices[static_cast<size_t>(mesh.indices[i])], object, texture, chunk.vertices[i],
                chunk.depth);
    return true;
}

bool build_morph_chunk(const MeshMorph& morph, const Matrix& object, const Matrix& texture,
                       RenderChunk& chunk)
{
    const ProfileScope scope("a3d::Animation::render.create_morph_mesh_chunks");
    if (!morph_is_valid(morph))
        return false;
    const auto [a, b] = morph.frame_interpolator.keys_around(morph.morph_time);
    const std::vector<Vertex>& from = morph.frames[static_cast<size_t>(a->value)];
    // No second key means there is nothing to blend towards, and the first frame is used as it is.
    const std::vector<Vertex>* to = b ? &morph.frames[static_cast<size_t>(b->value)] : nullptr;
    // The share of the way between the two keys: keys at 1.0 and 3.0 with a morph time of 1.5 give
    // 0.25.
    const float w = b ? (morph.morph_time - a->time) / (b->time - a->time) : 0;
    chunk.vertices.resize(morph.indices.size());
    for (size_t i = 0; i < morph.indices.size(); ++i)
    {
        const size_t index = static_cast<size_t>(morph.indices[i]);
        // A copy, since the blend below must not alter the stored frame.
        Vertex v = from[index];
        if (to)
        {
            const Vertex& target = (*to)[index];
            v.position = math::Vector3<float>::lerp(v.position, target.position, w);
            v.uv = math::Vector2<float>(v.uv.x() + (target.uv.x() - v.uv.x()) * w,
                                        v.uv.y() + (target.uv.y() - v.uv.y()) * w);
            v.colour = blend_colour(v.colour, target.colour, w);
        }
        project(v, object, texture, chunk.vertices[i], chunk.depth);
    }
    return true;
}

} // namespace

Animation::Animation() = default;
Animation::~Animation() = default;

void Animation::load_textures(Skin* skin, const std::string& folder, int error_mode)
{
    for (SceneObject& object : objects)
        object.material.load_textures(skin, folder, error_mode);
}

// Cached chunks point to the material and the image is read when drawing, so a change of picture
// needs no new chunks.
void Animation::replace_texture(const std::string& name, const std::shared_ptr<Zest::Image>& image)
{
    for (SceneObject& object : objects)
        object.material.replace_texture(name, image);
}

void Animation::set_time(float t)
{
    // Repeated calls for one time cost nothing; the time is recorded only after all controllers
    // have been updated.
    if (t == time)
        return;
    const ProfileScope scope("a3d::Animation::set_time");
    for (SceneObject& object : objects)
    {
        object.transformation.update(t);
        if (object.use_discrete)
            object.discrete_transformation.update(t);
        object.material.update(t);
        object.morph.update(t);
    }
    time = t;
}

void Animation::get_render_chunks(float t)
{
    // The cached chunks hold pointers into the pool and into the objects' materials, so the object
    // list must not be reallocated while they are in use.
    if (t == chunks_time)
        return;
    const ProfileScope scope("a3d::Animation::get_render_chunks");
    set_time(t);
    chunks_time = t;
    // Emptied before the pool is resized, which may move the chunks these pointers refer to. The
    // pool itself is kept, so its vertex arrays reuse their memory from one time to the next.
    chunks_.clear();
    if (chunk_pool_.size() != objects.size())
        chunk_pool_.resize(objects.size());
    chunks_.reserve(objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
    {
        const SceneObject& object = objects[i];
        // An object with a discrete transformation combines it with the ordinary one; otherwise
        // the ordinary matrix alone places it.
        const Matrix placement = object.use_discrete
                                     ? product(object.discrete_transformation.current_matrix(),
                                               object.transformation.current_matrix())
                                     : object.transformation.current_matrix();
        RenderChunk& chunk = chunk_pool_[i];
        const Matrix& texture = object.material.texture_matrix;
        bool built = false;
        // A static mesh takes precedence over a morph. An object with neither, such as an empty
        // node, adds no chunk.
        if (!object.static_mesh.indices.empty())
            built = build_static_chunk(object.static_mesh, placement, texture, chunk);
        else if (!object.morph.indices.empty())
            built = build_morph_chunk(object.morph, placement, texture, chunk);
        if (!built)
            continue;
        chunk.material = &object.material;
        // After every chunk of an equal depth: objects of one depth draw in their order.
        const auto at = std::upper_bound(chunks_.begin(), chunks_.end(), chunk.depth,
                                         [](float depth, const RenderChunk* c) { return depth < c->depth; });
        // Smaller depths come first and are painted over by later ones: z 5 (depth -5) is drawn
        // before z 2 (depth -2).
        chunks_.insert(at, &chunk);
    }
}

// Draws the scene at time t. A draw_mode of -1 keeps each material's own blend mode, and a
// blend_filter of -1 lets all materials through. Draw mode and colourizing are restored at the
// end; the colour is not.
void Animation::render(Zest::Graphics& graphics, const Matrix& transform, float t, const Zest::Color& colour,
                       int draw_mode, int blend_filter)
{
    const ProfileScope scope("a3d::Animation::render");
    const int old_mode = graphics.GetDrawMode();
    const bool old_colorize = graphics.GetColorizeImages();
    graphics.SetColorizeImages(true);
    get_render_chunks(t);
    TexturedVertex* buffer = shared_buffer();
    // Decides whether a blend mode can go straight to the triangle call or needs the scratch
    // picture.
    const bool on_3d_road = graphics.mIs3D || Zest::DDImage::IsDrawnBy3D(graphics.mDestImage);
    for (const RenderChunk* chunk : chunks_)
    {
        // Rounds down, so leftover vertices are not drawn: 7 vertices make 2 triangles.
        const int triangles = static_cast<int>(chunk->vertices.size() / 3);
        if (triangles > max_chunk_triangles)
            continue;
        const Material& material = *chunk->material;
        if (blend_filter != -1 && material.blend_mode != blend_filter)
            continue;
        {
            const ProfileScope copy_scope("a3d::Animation::render.copy_triangles");
            for (int i = 0; i < 3 * triangles; ++i)
            {
                const TexturedVertex& v = chunk->vertices[static_cast<size_t>(i)];
                buffer[i] = v;
                // Only x and y are transformed, and the cached chunk stays untouched for the next
                // draw. With m00 2, m10 0 and m30 10, an x of 3 lands on 16.
                buffer[i].x = v.x * transform.m00() + v.y * transform.m10() + transform.m30();
                buffer[i].y = v.x * transform.m01() + v.y * transform.m11() + transform.m31();
            }
        }
        // Kept within a colour's range: an alpha controller may go beyond 0..1.
        const double opacity =
            static_cast<double>(colour.mAlpha) * (static_cast<double>(material.alpha) * 255.0) / 255.0;
        // The caller's alpha 128 with a material alpha of 0.5 gives 64. NaN passes through clamp
        // unchanged and its conversion to int is undefined, so it becomes 0 first.
        const int alpha = std::isnan(opacity) ? 0 : static_cast<int>(std::clamp(opacity, 0.0, 255.0));
        const int mode = draw_mode != -1 ? draw_mode : material.blend_mode;
        graphics.SetColor(Zest::Color(colour.mRed, colour.mGreen, colour.mBlue, alpha));
        graphics.SetDrawMode(mode);
        if (!material.image || alpha <= 0 || triangles == 0)
            continue;
        const ProfileScope draw_scope("a3d::Animation::render.DrawTrianglesTex");
        // Normal mode needs no detour on either road. The cast relies on a TexturedTriangle being
        // laid out as three consecutive vertices.
        if (mode != Zest::DRAWMODE_NORMAL && !on_3d_road)
            draw_off_road(graphics, material.image.get(), triangles, mode, graphics.GetColor());
        else
            graphics.DrawTexturedTriangles(
                material.image.get(), reinterpret_cast<const Zest::TexturedTriangle*>(buffer), triangles);
    }
    graphics.SetColorizeImages(old_colorize);
    graphics.SetDrawMode(old_mode);
}

// The software rasterizer blends in the normal mode only: the triangles are drawn normally into a
// clear scratch picture, which is then blitted in the wanted mode (the blitters know them all).
void Animation::draw_off_road(Zest::Graphics& graphics, Zest::Image* image, int triangles, int draw_mode,
                              const Zest::Color& colour)
{
    const TexturedVertex* buffer = shared_buffer();
    // Starts inverted, so that the first vertex sets all four sides. If every x or every y is NaN,
    // the box stays inverted and the test below returns.
    float x0 = FLT_MAX, y0 = FLT_MAX, x1 = -FLT_MAX, y1 = -FLT_MAX;
    for (int i = 0; i < 3 * triangles; ++i)
    {
        x0 = std::min(x0, buffer[i].x);
        y0 = std::min(y0, buffer[i].y);
        x1 = std::max(x1, buffer[i].x);
        y1 = std::max(y1, buffer[i].y);
    }
    if (!(x0 <= x1 && y0 <= y1))
        return;
    const Zest::Rect& clip = graphics.GetClipRect();
    // The box is clipped in double, so huge coordinates are cut to the clip before they become
    // int. An x range of 2.3 to 7.2 gives left 2 and right 9, the extra column covering the edge.
    const double left = std::max<double>(std::floor(x0 + graphics.mTransX), clip.mX);
    const double top = std::max<double>(std::floor(y0 + graphics.mTransY), clip.mY);
    const double right = std::min<double>(std::ceil(x1 + graphics.mTransX) + 1, clip.mX + clip.mWidth);
    const double bottom = std::min<double>(std::ceil(y1 + graphics.mTransY) + 1, clip.mY + clip.mHeight);
    if (right <= left || bottom <= top)
        return;
    const int x = static_cast<int>(left);
    const int y = static_cast<int>(top);
    const int width = static_cast<int>(right - left);
    const int height = static_cast<int>(bottom - top);
    if (!scratch_)
        scratch_ = std::make_unique<Zest::MemoryImage>();
    // Grows each side separately and never shrinks: after 100x50, a request for 60x80 makes it
    // 100x80. Only the area in use is cleared and blitted.
    if (scratch_->GetWidth() < width || scratch_->GetHeight() < height)
        scratch_->Create(std::max(width, scratch_->GetWidth()), std::max(height, scratch_->GetHeight()));
    const Zest::Rect area(0, 0, width, height);
    scratch_->ClearRect(area);
    Zest::Graphics scratch(scratch_.get());
    scratch.IntersectClipRect(0, 0, width, height);
    // Moves the box's top left corner to the scratch picture's origin.
    scratch.mTransX = graphics.mTransX - static_cast<float>(x);
    scratch.mTransY = graphics.mTransY - static_cast<float>(y);
    scratch.SetColorizeImages(true);
    scratch.SetColor(colour);
    scratch.DrawTexturedTriangles(image, reinterpret_cast<const Zest::TexturedTriangle*>(buffer), triangles);
    // The colour is already in the scratch pixels and would otherwise be applied twice. It is
    // switched on again afterwards because render expects it for the remaining chunks.
    graphics.SetColorizeImages(false);
    graphics.SetDrawMode(draw_mode);
    // x and y include the graphics' translation, so it is taken off again for the blit.
    graphics.DrawImage(scratch_.get(), x - static_cast<int>(graphics.mTransX),
                       y - static_cast<int>(graphics.mTransY), area);
    graphics.SetColorizeImages(true);
}

// The mesh origin lands at (x, y) and the scale works around it, since the offset is applied after
// scaling.
void Animation::render_at(Zest::Graphics& graphics, float x, float y, float t, float scale,
                          const Zest::Color& colour, int draw_mode)
{
    render(graphics, product(scale_matrix(scale, scale, scale), translate_matrix(x, y, 0)), t, colour,
           draw_mode, -1);
}

void Animation::render_at(Zest::Graphics& graphics, const math::Point2<float>& at, float t, float scale,
                          const Zest::Color& colour, int draw_mode)
{
    render_at(graphics, at.x(), at.y(), t, scale, colour, draw_mode);
}

// The negative y scale mirrors the scene about the line through y: what stood above the anchor is
// drawn below it.
void Animation::render_at_flipped(Zest::Graphics& graphics, float x, float y, float t, float scale,
                                  const Zest::Color& colour)
{
    render(graphics, product(scale_matrix(scale, -scale, scale), translate_matrix(x, y, 0)), t, colour, -1,
           -1);
}

// The bounds in the chunks' own space, with y pointing down and before any draw matrix. Invisible
// materials count too. Without vertices the starting values are passed on, with each minimum above
// its maximum.
math::Rect<float> Animation::dimensions(float t)
{
    const ProfileScope scope("a3d::Animation::dimensions");
    get_render_chunks(t);
    float x0 = 1.0e7f, y0 = 1.0e7f, x1 = -999999.0f, y1 = -999999.0f;
    for (const RenderChunk* chunk : chunks_)
        for (const TexturedVertex& v : chunk->vertices)
        {
            x0 = std::min(x0, v.x);
            y0 = std::min(y0, v.y);
            x1 = std::max(x1, v.x);
            y1 = std::max(y1, v.y);
        }
    return {x0, y0, x1, y1};
}

// The packed colour the animation shows at a point of its own space, or 0 outside its bounds. The
// box test, which excludes the right and bottom edges, spares a draw for points that cannot hit.
uint32_t Animation::get_pixel(const math::Point2<float>& point, float t)
{
    const ProfileScope scope("a3d::Animation::get_pixel()");
    const math::Rect<float> box = dimensions(t);
    if (!(box.min().x() <= point.x() && point.x() < box.max().x() && box.min().y() <= point.y() &&
          point.y() < box.max().y()))
        return 0;
    const ProfileScope global("Animation::get_pixel() [global]", false, true);
    Zest::MemoryImage probe;
    probe.Create(2, 2);
    probe.ClearBits();
    Zest::Graphics graphics(&probe);
    // Shifting by the negated point brings it to the probe's first pixel, the one read below.
    render_at(graphics, -point.x(), -point.y(), t, 1.0f, Zest::Color(255, 255, 255, 255), -1);
    return probe.GetBits()[0];
}

// Visits the controllers that take part: the discrete transformation only where it is in use, and
// material and morph slots only where they are filled. Named transformations belong to no object
// and come last.
template <typename Visit> void Animation::for_each_controller(Visit visit) const
{
    for (const SceneObject& object : objects)
    {
        visit(object.transformation);
        if (object.use_discrete)
            visit(object.discrete_transformation);
        for (const auto& controller : object.material.controllers())
            if (controller)
                visit(*controller);
        for (const auto& controller : object.morph.controllers())
            if (controller)
                visit(*controller);
    }
    for (const auto& [name, controller] : named_transformations)
        visit(controller);
}

// The latest end time, not a span: controllers over 0..2 and 1..5 give 5. Those whose start equals
// their end are passed over, and if no others exist the result is 0.
float Animation::duration() const
{
    float start = FLT_MAX;
    float end = FLT_MIN;
    for_each_controller(
        [&](const g::Controller& controller)
        {
            if (controller.start() == controller.end())
                return;
            start = std::min(start, controller.start());
            end = std::max(end, controller.end());
        });
    return start == FLT_MAX || end == FLT_MIN ? 0.0f : end;
}

// True as soon as one controller has a loop mode other than clamping, so the scene does not come
// to rest at its duration.
bool Animation::has_looping_controller() const
{
    bool looping = false;
    for_each_controller([&](const g::Controller& controller)
                        { looping = looping || controller.loop_mode() != g::Controller::loop_clamp; });
    return looping;
}

// Computes a named track for any time without going through set_time, so the cached chunks stay
// valid. An unknown name returns false and leaves frame as it was; each caller supplies its own
// fallback.
bool Animation::named_frame(const std::string& name, float t, Matrix& frame)
{
    const auto it = named_transformations.find(name);
    if (it == named_transformations.end())
        return false;
    g::TransformationController& track = it->second;
    Matrix motion;
    track.compute_matrix(motion, track.local_time(t));
    frame = product(track.base_matrix(), motion);
    return true;
}

Matrix Animation::named_transform(const std::string& name, float t)
{
    Matrix frame;
    if (!named_frame(name, t, frame))
        return Matrix(math::identity);
    // Flips y, as project does for vertices, so the matrix suits the drawing space with y down.
    return product(frame, scale_matrix(1, -1, 1));
}

math::Vector2<float> Animation::named_position(const std::string& name, float t)
{
    Matrix frame;
    if (!named_frame(name, t, frame))
        return {0, 0};
    // Where the track puts its origin, with y flipped: a track at (30, 12) gives (30, -12),
    // without the half pixel that project takes off.
    const Point4 p = transform(frame, 0, 0, 0);
    return {p.x, -p.y};
}

} // namespace tavok::lumo::a3d
