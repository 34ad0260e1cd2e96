/*
 * Places a shared animation by building one matrix from the instance's own settings and its direct
 * parent's. Drawing and the bounds use that same matrix, so the box follows the picture. Steps are
 * appended in the order in which they act on a point, so scaling must precede moving, or the
 * position would be scaled too.
 */
#include "lumo/a3d/AnimationRender.h"

#include "lumo/a3d/Animation.h"

#include <algorithm>

namespace tavok::lumo::a3d
{
namespace
{
using Matrix = math::Matrix4<float>;

void append_scale(Matrix& m, float x, float y, float z)
{
    m.scale(math::Vector4(x, y, z, 1));
}

void append_translation(Matrix& m, const math::Vector2<float>& at)
{
    m.translate(math::Vector3<float>(at.x(), at.y(), 0));
}
} // namespace

void AnimationRender::attach(AnimationRender* parent, const std::string& node)
{
    parent_ = parent;
    node_ = node;
}

void AnimationRender::detach()
{
    parent_ = nullptr;
    node_.clear();
}

void AnimationRender::build_transform(Matrix& m) const
{
    m.set_identity();
    append_scale(m, mirrored_ ? -scale_ : scale_, scale_, scale_);
    append_translation(m, position_);
    if (!parent_)
        return;
    // The track is sampled at the parent's time, not this instance's. A parent without an
    // animation still adds its scale and position.
    if (parent_->animation_)
        m.multiply(parent_->animation_->named_transform(node_, parent_->time_));
    append_scale(m, parent_->scale_, parent_->scale_, parent_->scale_);
    append_translation(m, parent_->position_);
}

void AnimationRender::draw(Zest::Graphics& graphics) const
{
    if (!animation_)
        return;
    Matrix transform;
    build_transform(transform);
    animation_->render(graphics, transform, time_, colour_, draw_mode_, blend_filter_);
}

math::Rect<float> AnimationRender::bounds() const
{
    if (!animation_)
        return {0, 0, 0, 0};
    const math::Rect<float> box = animation_->dimensions(time_);
    Matrix transform;
    build_transform(transform);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool first = true;
    // Mirroring swaps left and right, so all four corners are compared: x from -10 to 30, mirrored
    // at scale 2 and placed at 100, gives 120 and 40, hence a box from 40 to 120.
    for (const float x : {box.min().x(), box.max().x()})
        for (const float y : {box.min().y(), box.max().y()})
        {
            const math::Vector3<float> p = transform.transform_point({x, y, 0});
            x0 = first ? p.x() : std::min(x0, p.x());
            y0 = first ? p.y() : std::min(y0, p.y());
            x1 = first ? p.x() : std::max(x1, p.x());
            y1 = first ? p.y() : std::max(y1, p.y());
            first = false;
        }
    return {x0, y0, x1, y1};
}

uint32_t AnimationRender::get_pixel(const math::Point2<int>& point) const
{
    if (!animation_)
        return 0;
    const float x = static_cast<float>(mirrored_ ? -point.x() : point.x());
    return animation_->get_pixel({x, static_cast<float>(point.y())}, time_);
}

bool AnimationRender::is_finished() const
{
    // The end itself still counts as playing, and an instance without an animation is never
    // finished.
    return animation_ && time_ > animation_->duration();
}

} // namespace tavok::lumo::a3d
