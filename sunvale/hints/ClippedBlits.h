#pragma once

namespace Zest
{
class Color;
class Graphics;
class Image;
class Rect;
} // namespace Zest

namespace tavok::sunvale
{

// Blits straight onto the context's destination image in the destination's own coordinates, in
// the normal draw mode, modulated by the colour, cut to the context's clip rectangle, the
// application area (800 x 600) and the destination's bounds.

// The source's rectangle at (x, y).
void blt_part_clipped(Zest::Graphics& graphics, Zest::Image* source, int x, int y, const Zest::Rect& part,
                      const Zest::Color& color);
// The whole source stretched onto the destination rectangle.
void stretch_blt_clipped(Zest::Graphics& graphics, Zest::Image* source, const Zest::Rect& target,
                         const Zest::Color& color);

} // namespace tavok::sunvale
