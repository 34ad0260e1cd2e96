#pragma once

#include "tavok/math/Dimensions2.h"
#include "tavok/math/Point2.h"
#include "tavok/math/Rect.h"

#include <memory>

namespace Zest
{
class Graphics;
} // namespace Zest

namespace tavok::lumo
{

// A light drawable item inside a control or a game object: a rectangle in its owner's drawing
// coordinates and a visible flag. It takes no input; its owner draws and advances it.
class BasicSpot
{
public:
    BasicSpot();
    virtual ~BasicSpot();
    BasicSpot(const BasicSpot& other);
    BasicSpot& operator=(const BasicSpot& other);

    void set_visible(bool visible);
    void hide() { set_visible(false); }
    bool is_visible() const;

    // Moves the rectangle, keeping its size; notifies even when the point is unchanged.
    void set_position(const math::Point2<int>& position);
    math::Point2<int> position() const;
    // Notifies only on a change of size.
    void set_dimensions(const math::Dimensions2<int>& dimensions);
    math::Dimensions2<int> dimensions() const;
    // Notifies the position first, then the size, each only when it changed.
    void set_rect(const math::Rect<int>& rect);
    const math::Rect<int>& rect() const;

    // Draws only while visible.
    void draw(Zest::Graphics* graphics);
    // Advances whether visible or not; true when the spot changed and needs a redraw.
    bool calculate(float seconds);

protected:
    virtual void on_draw(Zest::Graphics* graphics);
    virtual bool on_calculate(float seconds);
    virtual void on_position_changed();
    virtual void on_dimensions_changed();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace tavok::lumo
