#pragma once

namespace Zest
{

class Graphics;

// Draws the software cursor centred on a point; the display calls it on every present.
class BaseCursorDrawer
{
public:
    virtual ~BaseCursorDrawer() = default;
    virtual void Draw(Graphics* g, int x, int y) = 0;
};

} // namespace Zest
