/*
 * Collects an icon font's glyphs and their painting steps while the recipe is read, then paints
 * them in one go. Steps are only remembered as pointers to recipe lines, each attached to the
 * glyph read last. Rendering packs the declared sizes, paints every glyph on a canvas of its own
 * and copies it to its place in the atlas, describing it along the way.
 */
#include "IconFont.h"

#include "AtlasPacker.h"
#include "Canvas.h"
#include "StepPainter.h"

#include <algorithm>

namespace fontgen
{

// Checks the whole line before storing anything, so steps that follow attach only to a valid
// glyph.
void IconFont::AddGlyph(const datatools::RecipeFile& recipe, const datatools::RecipeLine& line)
{
    recipe.AllowOptions(line, {});
    if (recipe.Count(line) != 3)
        recipe.Fail(line, "glyph takes a character and its size WxH");
    const std::string& character = recipe.Word(line, 1);
    // One printable byte: the descriptor and the buttons' labels are single characters.
    if (character.size() != 1 || character[0] <= ' ' || character[0] > '~')
        recipe.Fail(line, "\"" + character + "\" is no single printable character");
    const auto code = static_cast<uint32_t>(character[0]);
    if (std::any_of(glyphs_.begin(), glyphs_.end(), [&](const Glyph& g) { return g.code == code; }))
        recipe.Fail(line, "glyph \"" + character + "\" is named twice in font \"" + name_ + "\"");
    const std::string& size = recipe.Word(line, 2);
    // "24x16" splits into "24" and "16"; a fraction such as 12.5 parses but is refused by the
    // comparison with its whole part. The height limit keeps the vertical offset in Render from
    // going below zero.
    const size_t x = size.find('x');
    double w = 0, h = 0;
    if (x == std::string::npos || !datatools::RecipeFile::ParseNumber(size.substr(0, x), &w) ||
        !datatools::RecipeFile::ParseNumber(size.substr(x + 1), &h) || w < 1 || h < 1 || w > 256 ||
        h > pixels_ || w != static_cast<int>(w) || h != static_cast<int>(h))
        recipe.Fail(line, "the size is WIDTHxHEIGHT, up to 256 wide and no taller than the font's " +
                              std::to_string(pixels_) + " pixels");
    glyphs_.push_back(Glyph{code, static_cast<int>(w), static_cast<int>(h), {}});
}

bool IconFont::AddStep(const datatools::RecipeLine& line)
{
    if (glyphs_.empty())
        return false;
    // Keeps the address, not a copy: the recipe line must stay alive and in place until Render.
    glyphs_.back().steps.push_back(&line);
    return true;
}

IconFont::Rendered IconFont::Render(const datatools::RecipeFile& recipe, const std::string& faceFolder) const
{
    if (glyphs_.empty())
        throw datatools::RecipeError(recipe.Path() + ": icon font \"" + name_ + "\" has no glyph");
    // Sizes are known from the recipe, so the atlas can be laid out before anything is painted.
    std::vector<AtlasRect> sizes;
    for (const Glyph& g : glyphs_)
        sizes.push_back(AtlasRect{0, 0, g.width, g.height});
    AtlasPacker packer(1);
    const std::vector<AtlasRect> placed = packer.Pack(sizes);

    Rendered out;
    out.atlas = std::make_unique<ImageLib::Image>(packer.Width(), packer.Height());
    const datagen::StepPainter painter(recipe, faceFolder);
    for (size_t i = 0; i < glyphs_.size(); ++i)
    {
        const Glyph& g = glyphs_[i];
        // Painting on a canvas of the glyph's size gives the steps coordinates that start at the
        // glyph's own corner, wherever it lies in the atlas.
        datagen::Canvas canvas(g.width, g.height);
        for (const datatools::RecipeLine* step : g.steps)
            painter.Paint(canvas, *step, 1.0);
        // In a font of 32 pixels, a 20x24 icon gets an advance of 21 and a vertical offset of 8,
        // so its last row ends at the baseline.
        canvas.CopyTo(*out.atlas, placed[i].x, placed[i].y);
        // The advance leaves one pixel between neighbouring icons.
        out.descriptor.glyphs.push_back(
            DescriptorGlyph{g.code, placed[i], g.width + 1, 0, pixels_ - g.height});
    }
    out.descriptor.pointSizeComment =
        "Made by fontgen: icons painted at " + std::to_string(pixels_) + " pixels.";
    out.descriptor.imageFile = name_ + ".png";
    out.descriptor.pointSize = pixels_;
    // The ascent takes the full size, which puts the baseline at the bottom; the line spacing
    // offset keeps its default of 0.
    out.descriptor.ascent = pixels_;
    return out;
}

} // namespace fontgen
