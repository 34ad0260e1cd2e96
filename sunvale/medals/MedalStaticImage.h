#pragma once

#include "lumo/statics/StaticImage.h"

namespace tavok::sunvale
{

// A medal's picture, with a second picture drawn over it while the pointer is over one of the
// picture's opaque pixels.
class MedalStaticImage : public lumo::StaticImage
{
public:
    MedalStaticImage();

    void set_hover_image(Zest::Image* image) { hover_image_ = image; }
    Zest::Image* hover_image() const { return hover_image_; }
    bool hovered() const { return hovered_; }

    void on_draw(Zest::Graphics* graphics) override;
    void on_mouse_enter() override;
    void on_mouse_leave() override;
    void on_mouse_move(int x, int y) override;

private:
    void set_hovered(bool hovered);

    Zest::Image* hover_image_ = nullptr;
    bool hovered_ = false;
};

} // namespace tavok::sunvale
