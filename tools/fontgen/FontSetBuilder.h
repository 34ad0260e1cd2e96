#pragma once

#include "FontDescriptor.h"
#include "RecipeFile.h"
#include "zest/imagefile/Image.h"

#include <cstdint>
#include <map>
#include <string>

namespace fontgen
{

// Builds the font set a recipe names: for each "font NAME FACE PIXELS GROUP [shadow=1]" line a
// glyph atlas "NAME.png" and a descriptor "NAME.txt"; the same for each icon font, "icons NAME
// PIXELS GROUP" and its glyphs (IconFont); for each "alias ID FONT" line a font id that refers to
// a font above. The manifest lines go into one fragment per group,
// "fonts_GROUP.xml", physical fonts before the aliases that refer to them.
class FontSetBuilder
{
public:
    FontSetBuilder(std::string faceFolder, std::string outFolder, std::string fragmentFolder);

    // Throws RecipeError naming the recipe line or the file at fault.
    void Build(const datatools::RecipeFile& recipe);

    // The code points every font holds.
    static bool InSet(uint32_t code) { return (code >= 32 && code <= 126) || (code >= 160 && code <= 255); }

private:
    void BuildFont(const std::string& name, const std::string& facePath, int pixels, bool shadow);
    void WriteFont(const std::string& name, const ImageLib::Image& atlas,
                   const FontDescriptor& descriptor) const;

    std::string faceFolder_;
    std::string outFolder_;
    std::string fragmentFolder_;
};

} // namespace fontgen
