#pragma once

#include "FontDescriptor.h"
#include "RecipeFile.h"
#include "zest/imagefile/Image.h"

#include <memory>
#include <string>
#include <vector>

namespace fontgen
{

// An icon font of a font recipe: "icons NAME PIXELS GROUP", then for each character a line
// "glyph C WxH" and the picture steps that paint it (datagen's StepPainter). The glyphs keep
// their colours, so a button drawing with a white text colour shows them as painted; each
// stands on the baseline, PIXELS being the ascent and the point size.
class IconFont
{
public:
    IconFont(std::string name, int pixels) : name_(std::move(name)), pixels_(pixels) {}

    const std::string& Name() const { return name_; }
    // Reads a "glyph C WxH" line; throws RecipeError naming the line on a fault.
    void AddGlyph(const datatools::RecipeFile& recipe, const datatools::RecipeLine& line);
    // A painting step of the last glyph; false when there is no glyph yet.
    bool AddStep(const datatools::RecipeLine& line);

    // Paints the glyphs into one atlas and describes them; texts in steps use the face folder.
    struct Rendered
    {
        std::unique_ptr<ImageLib::Image> atlas;
        FontDescriptor descriptor;
    };
    Rendered Render(const datatools::RecipeFile& recipe, const std::string& faceFolder) const;

private:
    struct Glyph
    {
        uint32_t code = 0;
        int width = 0;
        int height = 0;
        std::vector<const datatools::RecipeLine*> steps;
    };

    std::string name_;
    int pixels_;
    std::vector<Glyph> glyphs_;
};

} // namespace fontgen
