#pragma once

#include "tavok/math/Point2.h"

namespace Zest
{
class Graphics;
} // namespace Zest

namespace tavok::sunvale
{

class Ridge;

// One ridge as the ridges shop item shows it: a ridge of the farm (with or without a plant) or
// a place where one can be bought, with its price and a small round hot spot at the centre of
// its picture.
class ShopRidgeNode
{
public:
    static constexpr int hot_spot_radius = 15;

    ShopRidgeNode(Ridge* ridge, int price, bool owned);

    // Never reports a change.
    bool update(float) { return false; }
    void set_hovered() { hovered_ = true; }
    void clear_hovered() { hovered_ = false; }
    bool hovered() const { return hovered_; }
    // Within the hot spot: the distance, truncated, is below its radius.
    bool is_near(const math::Point2<int>& point) const;

    bool owned() const { return owned_; }
    Ridge* ridge() const { return ridge_; }
    int price() const { return price_; }
    const math::Point2<int>& centre() const { return centre_; }
    // The middle of the picture's top edge: where a balloon about the ridge points.
    const math::Point2<int>& top() const { return top_; }
    // An owned ridge has no plant; a fixed ridge only grows its own preset plant.
    bool is_empty() const;
    bool is_planted() const;
    bool is_fixed() const;
    bool is_place() const { return !owned_; }

    // An owned or hovered ridge as on the field, a place for sale at 60 % opacity.
    void draw_ridge(Zest::Graphics* graphics) const;
    void draw_vegetation(Zest::Graphics* graphics) const;

private:
    Ridge* ridge_; // the farm's
    bool owned_;
    bool hovered_ = false;
    int price_;
    math::Point2<int> centre_{0, 0};
    math::Point2<int> top_{0, 0};
};

} // namespace tavok::sunvale
