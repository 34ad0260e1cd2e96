#pragma once

#include "lumo/properties/LumoPropertyHolder.h"

namespace tavok::lumo
{

// A property holder with a rectangle that the visual editor frames, moves and resizes.
class RectanglePropertyHolderBase : public LumoPropertyHolder
{
public:
    RectanglePropertyHolderBase(const std::string& path, bool common) : LumoPropertyHolder(path, common) {}
    RectanglePropertyHolderBase(const std::string& path, const std::string& manager_id)
        : LumoPropertyHolder(path, manager_id)
    {
    }

    virtual math::Point2<int> position() = 0;
    virtual math::Dimensions2<int> dimensions() = 0;
    virtual void set_position(const math::Point2<int>& position) = 0;
    virtual void set_dimensions(const math::Dimensions2<int>& dimensions) = 0;
    // Where the editor draws the rectangle.
    virtual math::Point2<int> screen_position() = 0;
    // Whether the editor shows the rectangle now.
    virtual bool is_shown() = 0;
};

} // namespace tavok::lumo
