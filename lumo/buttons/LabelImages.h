#pragma once

#include <functional>
#include <memory>

namespace Zest
{
class Color;
class Font;
class Graphics;
class Image;
class MemoryImage;
} // namespace Zest

namespace tavok::lumo
{

// The four state images of a text button.
struct LabelImages
{
    std::unique_ptr<Zest::MemoryImage> normal;
    std::unique_ptr<Zest::MemoryImage> active;
    std::unique_ptr<Zest::MemoryImage> selected;
    std::unique_ptr<Zest::MemoryImage> disabled;

    // Draws the label of each state (its font, the normal one when null, and colour) into a new
    // width x height image; the selected image is the active one scaled about the centre.
    using DrawLabel =
        std::function<void(Zest::Graphics& graphics, Zest::Font* font, const Zest::Color& color)>;
    void render(int width, int height, const DrawLabel& draw, Zest::Font* normal_font,
                Zest::Font* active_font, Zest::Font* disabled_font, const Zest::Color& normal_color,
                const Zest::Color& active_color, const Zest::Color& disabled_color, float selection_scale);
    void clear();
};

} // namespace tavok::lumo
