/*
 * Renders a text button's label once per state into images of equal size, so that drawing the
 * button later needs no text layout. The caller supplies the drawing function; the selected image
 * reuses the finished active one.
 */
#include "lumo/buttons/LabelImages.h"

#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/graphics/Transform2D.h"

namespace tavok::lumo
{
namespace
{

std::unique_ptr<Zest::MemoryImage> blank(int width, int height)
{
    auto image = std::make_unique<Zest::MemoryImage>();
    image->Create(width, height);
    return image;
}

} // namespace

void LabelImages::render(int width, int height, const DrawLabel& draw, Zest::Font* normal_font,
                         Zest::Font* active_font, Zest::Font* disabled_font, const Zest::Color& normal_color,
                         const Zest::Color& active_color, const Zest::Color& disabled_color,
                         float selection_scale)
{
    const auto label = [&](Zest::Font* font, const Zest::Color& color)
    {
        auto image = blank(width, height);
        Zest::Graphics graphics(image.get());
        draw(graphics, font ? font : normal_font, color);
        return image;
    };
    // Assigning replaces the images of an earlier render.
    normal = label(normal_font, normal_color);
    active = label(active_font, active_color);
    disabled = label(disabled_font, disabled_color);
    selected = blank(width, height);
    Zest::Graphics graphics(selected.get());
    Zest::Transform2D scale;
    scale.Scale(selection_scale, selection_scale);
    // Needs the active image finished above. The centre is computed in floats, so a width of 25
    // gives 12.5, not 12; a scale of 0.9 turns a 100 pixel label into 90 with 5 free on both
    // sides.
    graphics.DrawImageTransform(active.get(), scale, static_cast<float>(width) / 2,
                                static_cast<float>(height) / 2);
}

void LabelImages::clear()
{
    normal.reset();
    active.reset();
    selected.reset();
    disabled.reset();
}

} // namespace tavok::lumo
