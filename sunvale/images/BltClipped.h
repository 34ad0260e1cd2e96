#pragma once

namespace Zest
{
class Color;
class Graphics;
class Image;
} // namespace Zest

namespace tavok::sunvale
{

// Blits the whole source straight onto the context's destination image at (x, y) in the
// destination's own coordinates (no translation), modulated by the colour, in the normal draw
// mode, cut to the context's clip rectangle and the destination's bounds.
void blt_clipped(Zest::Graphics* graphics, Zest::Image* source, int x, int y, const Zest::Color& color);

} // namespace tavok::sunvale
