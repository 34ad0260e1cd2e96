/*
 * Ties one ridge to its price, ownership and hover state for the shop. The two anchor points are
 * worked out once, in the constructor, whereas drawing and the plant queries ask the ridge afresh
 * each time.
 */
#include "sunvale/shop/ShopRidgeNode.h"

#include "sunvale/field/Obstacle.h"
#include "sunvale/images/BltClipped.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"
#include "zest/graphics/Color.h"
#include "zest/graphics/Image.h"

#include <cmath>

namespace tavok::sunvale
{

ShopRidgeNode::ShopRidgeNode(Ridge* ridge, int price, bool owned)
    : ridge_(ridge), owned_(owned), price_(price)
{
    const Obstacle* obstacle = ridge->obstacle().get();
    // Without a picture both points stay at (0, 0).
    if (obstacle && obstacle->image())
    {
        // A picture 81 x 40 drawn at (100, 50) gives top (140, 50) and centre (140, 70).
        top_ = obstacle->position() + obstacle->image_offset() +
               math::Point2<int>{obstacle->image()->GetWidth() / 2, 0};
        centre_ = top_ + math::Point2<int>{0, obstacle->image()->GetHeight() / 2};
    }
}

bool ShopRidgeNode::is_near(const math::Point2<int>& point) const
{
    const double dx = point.x() - centre_.x();
    const double dy = point.y() - centre_.y();
    return static_cast<int>(std::sqrt(dx * dx + dy * dy)) < hot_spot_radius;
}

// False for a place on sale, as is_planted is, so the two are not opposites.
bool ShopRidgeNode::is_empty() const
{
    return owned_ && !ridge_->vegetation();
}

bool ShopRidgeNode::is_planted() const
{
    return owned_ && ridge_->vegetation();
}

bool ShopRidgeNode::is_fixed() const
{
    return !ridge_->veg_name().empty();
}

void ShopRidgeNode::draw_ridge(Zest::Graphics* graphics) const
{
    Obstacle* obstacle = ridge_->obstacle().get();
    if (!obstacle)
        return;
    // Hovering shows a place on sale as if it were already owned.
    if (owned_ || hovered_)
    {
        obstacle->draw(graphics);
        return;
    }
    if (Zest::Image* image = obstacle->image())
    {
        const math::Point2<int> at = obstacle->position() + obstacle->image_offset();
        // 153 is 60 % of 255.
        blt_clipped(graphics, image, at.x(), at.y(), Zest::Color(255, 255, 255, 153));
    }
}

void ShopRidgeNode::draw_vegetation(Zest::Graphics* graphics) const
{
    if (Vegetation* vegetation = ridge_->vegetation())
        vegetation->draw(graphics);
}

} // namespace tavok::sunvale
