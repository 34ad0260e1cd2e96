#pragma once

namespace Zest
{
class Graphics;
} // namespace Zest

namespace tavok::sunvale
{

// A thing drawn on the farm field: the field view updates every one each frame and draws them
// sorted by their draw order (lower first, so lower on the field covers higher).
class VisualObject
{
public:
    virtual ~VisualObject() = default;
    virtual int draw_order() const = 0;
    virtual void update(float seconds) = 0;
    virtual void draw(Zest::Graphics* graphics) = 0;

protected:
    VisualObject() = default;
    VisualObject(const VisualObject&) = default;
    VisualObject& operator=(const VisualObject&) = default;
};

} // namespace tavok::sunvale
