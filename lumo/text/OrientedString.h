#pragma once

#include "lumo/text/RenderedStringSpot.h"

namespace tavok::lumo
{

// A one-line text rendered once into a cached image and always drawn rotated about its centre;
// an empty text measures as the margins alone.
class OrientedString : public RenderedStringSpot
{
public:
    OrientedString() : RenderedStringSpot(true) {}

    // Radians; a new angle renders again.
    void set_angle(float angle);

protected:
    void on_draw(Zest::Graphics* graphics) override;
};

} // namespace tavok::lumo
