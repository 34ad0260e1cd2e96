#pragma once

#include "lumo/text/RenderedStringSpot.h"

namespace tavok::lumo
{

// A one-line text rendered once into a cached image, then drawn plainly, centred on its x or
// rotated. The owner sets the spot's size, usually to text_size; an empty text measures (0, 0).
class StringSpot : public RenderedStringSpot
{
public:
    StringSpot() : RenderedStringSpot(false) {}

    // Radians; the cache stays.
    void set_angle(float angle) { store_angle(angle); }
    // x becomes the horizontal centre; there is no way back.
    void set_centered() { centered_ = true; }
    bool is_centered() const { return centered_; }

protected:
    void on_draw(Zest::Graphics* graphics) override;

private:
    bool centered_ = false;
};

} // namespace tavok::lumo
