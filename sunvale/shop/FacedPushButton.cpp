#include "sunvale/shop/FacedPushButton.h"

namespace tavok::sunvale
{

// The label's own node is the button's path too, so that the style's label lookup finds it.
FacedPushButton::FacedPushButton(lumo::Control* parent, const std::string& label_path,
                                 const std::string& style_path, math::Dimensions2<int> face_size)
    : StringPushButton(parent, label_path, style_path, label_path), face_size_(face_size)
{
}

FacedPushButton::~FacedPushButton() = default;

math::Rect<int> FacedPushButton::face() const
{
    if (face_size_.width() < 1 || face_size_.height() < 1)
        return {};
    const math::Point2<int> at = position();
    const math::Dimensions2<int> size = dimensions();
    const int x = at.x() + size.width() / 2 - face_size_.width() / 2;
    const int y = at.y() + size.height() / 2 - face_size_.height() / 2;
    return {x, y, x + face_size_.width(), y + face_size_.height()};
}

bool FacedPushButton::hit_test(const math::Point2<int>& point) const
{
    if (StringPushButton::hit_test(point))
        return true;
    const math::Rect<int> area = face();
    if (area.is_empty())
        return false;
    // The point in the parent's coordinates, where the face lies.
    const math::Point2<int> origin = absolute_position();
    const int x = point.x() - origin.x() + position().x();
    const int y = point.y() - origin.y() + position().y();
    return x >= area.min().x() && x < area.max().x() && y >= area.min().y() && y < area.max().y();
}

} // namespace tavok::sunvale
