/*
 * Renders a screen's control tree into a memory image that the caller owns, using the controls'
 * own drawing code.
 */
#include "lumo/screens/ScreenImage.h"

#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/ScreenControl.h"
#include "tavok/diag/ProfileScope.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

namespace tavok::lumo
{

std::unique_ptr<Zest::MemoryImage> create_screen_image(BasicScreen& screen)
{
    ProfileScope scope("create_screen_image");
    ScreenControl& control = screen.control();
    const math::Dimensions2<int> size = control.dimensions();
    auto image = std::make_unique<Zest::MemoryImage>();
    image->Create(size.width(), size.height());
    // Pixels that no control paints keep this cleared state.
    image->ClearBits();
    const bool was_visible = control.is_visible();
    // A control already visible stays so, because the earlier flag is put back after drawing.
    control.set_visible(true);
    Zest::Graphics graphics(image.get());
    control.draw_at(&graphics, 0, 0);
    control.set_visible(was_visible);
    return image;
}

} // namespace tavok::lumo
