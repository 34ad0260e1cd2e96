/*
 * Keeps a rectangle and a visible flag, and turns the public calls into hooks that derived spots
 * override. Setters store the new value before they notify, so a hook already reads the new
 * rectangle. draw() checks visibility and then calls on_draw(), whereas calculate() passes
 * straight through to on_calculate().
 */
#include "lumo/spots/BasicSpot.h"

namespace tavok::lumo
{

struct BasicSpot::State
{
    math::Rect<int> rect;
    bool visible = true;
};

namespace
{
math::Dimensions2<int> size_of(const math::Rect<int>& rect)
{
    return {rect.max().x() - rect.min().x(), rect.max().y() - rect.min().y()};
}
} // namespace

BasicSpot::BasicSpot() : state_(std::make_unique<State>()) {}

// Defined here because unique_ptr needs the complete State to destroy it.
BasicSpot::~BasicSpot() = default;

BasicSpot::BasicSpot(const BasicSpot& other) : state_(std::make_unique<State>(*other.state_)) {}

// Copies the values into the existing State and calls no hook, so a derived class gets no notice
// of the new position or size.
BasicSpot& BasicSpot::operator=(const BasicSpot& other)
{
    *state_ = *other.state_;
    return *this;
}

void BasicSpot::set_visible(bool visible)
{
    state_->visible = visible;
}

bool BasicSpot::is_visible() const
{
    return state_->visible;
}

void BasicSpot::set_position(const math::Point2<int>& position)
{
    math::Rect<int>& rect = state_->rect;
    if (!(position == rect.min()))
    {
        const math::Dimensions2<int> size = size_of(rect);
        rect = math::Rect<int>(position.x(), position.y(), position.x() + size.width(),
                               position.y() + size.height());
    }
    // Stays outside the test: AnimationSpot relies on this call to drop its sub-pixel fraction
    // even when the whole-number point is the same.
    on_position_changed();
}

math::Point2<int> BasicSpot::position() const
{
    return state_->rect.min();
}

void BasicSpot::set_dimensions(const math::Dimensions2<int>& dimensions)
{
    math::Rect<int>& rect = state_->rect;
    if (dimensions == size_of(rect))
        return;
    rect = math::Rect<int>(rect.min().x(), rect.min().y(), rect.min().x() + dimensions.width(),
                           rect.min().y() + dimensions.height());
    on_dimensions_changed();
}

math::Dimensions2<int> BasicSpot::dimensions() const
{
    return size_of(state_->rect);
}

void BasicSpot::set_rect(const math::Rect<int>& rect)
{
    if (rect == state_->rect)
        return;
    // Both comparisons need the old rectangle, so they come before it is overwritten.
    const bool moved = !(rect.min() == state_->rect.min());
    const bool resized = !(size_of(rect) == size_of(state_->rect));
    state_->rect = rect;
    if (moved)
        on_position_changed();
    if (resized)
        on_dimensions_changed();
}

const math::Rect<int>& BasicSpot::rect() const
{
    return state_->rect;
}

void BasicSpot::draw(Zest::Graphics* graphics)
{
    if (state_->visible)
        on_draw(graphics);
}

bool BasicSpot::calculate(float seconds)
{
    return on_calculate(seconds);
}

void BasicSpot::on_draw(Zest::Graphics*) {}

bool BasicSpot::on_calculate(float)
{
    return false;
}

void BasicSpot::on_position_changed() {}

void BasicSpot::on_dimensions_changed() {}

} // namespace tavok::lumo
