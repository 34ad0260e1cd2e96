/*
 * Wraps one FreeType face at a fixed pixel size and hands out glyph bitmaps and metrics in whole
 * pixels. The constructor either gets through library, face and size or releases what it opened
 * and throws, so the other methods can use the handles without checking them. Rendering goes
 * through the face's single glyph slot, whose content is copied out before the next glyph replaces
 * it.
 */
#include "FontFace.h"

#include "RecipeFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace fontgen
{

// Keeps the FreeType types out of the header, so its users need no FreeType includes.
struct FontFace::Impl
{
    std::string path;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

namespace
{

int Pixels(FT_Pos value26_6)
{
    // FreeType counts in 64ths of a pixel; adding 32 rounds to the nearest pixel. 100 (1.56
    // pixels) gives 132 >> 6 = 2, and 95 gives 127 >> 6 = 1.
    return static_cast<int>((value26_6 + 32) >> 6);
}

} // namespace

FontFace::FontFace(const std::string& path, int pixels) : impl_(std::make_unique<Impl>())
{
    impl_->path = path;
    if (FT_Init_FreeType(&impl_->library) != 0)
        throw datatools::RecipeError(path + ": FreeType does not start");
    if (FT_New_Face(impl_->library, path.c_str(), 0, &impl_->face) != 0)
    {
        // The destructor does not run when a constructor throws, so each failure releases by hand
        // what was opened before it.
        FT_Done_FreeType(impl_->library);
        throw datatools::RecipeError(path + ": not a readable font face");
    }
    if (FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(pixels)) != 0)
    {
        FT_Done_Face(impl_->face);
        FT_Done_FreeType(impl_->library);
        throw datatools::RecipeError(path + ": no size of " + std::to_string(pixels) + " pixels");
    }
}

FontFace::~FontFace()
{
    // The face belongs to the library, so it goes first.
    FT_Done_Face(impl_->face);
    FT_Done_FreeType(impl_->library);
}

GlyphBitmap FontFace::Render(uint32_t code) const
{
    // Index 0 is FreeType's answer for a character the face lacks; without this test its "missing
    // glyph" box would be rendered.
    const FT_UInt index = FT_Get_Char_Index(impl_->face, code);
    if (index == 0 || FT_Load_Glyph(impl_->face, index, FT_LOAD_DEFAULT) != 0 ||
        FT_Render_Glyph(impl_->face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        throw datatools::RecipeError(impl_->path + ": no glyph for U+" + std::to_string(code));
    const FT_GlyphSlot slot = impl_->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    GlyphBitmap glyph;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.advance = Pixels(slot->advance.x);
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
    // Copied pixel by pixel because a FreeType row takes pitch bytes, which can be more than the
    // width, while coverage has no padding.
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            glyph.coverage[static_cast<size_t>(y) * glyph.width + x] = bitmap.buffer[y * bitmap.pitch + x];
    return glyph;
}

bool FontFace::HasKerning() const
{
    return FT_HAS_KERNING(impl_->face);
}

int FontFace::Kerning(uint32_t left, uint32_t right) const
{
    FT_Vector delta{0, 0};
    // A failed lookup counts as no adjustment.
    if (FT_Get_Kerning(impl_->face, FT_Get_Char_Index(impl_->face, left),
                       FT_Get_Char_Index(impl_->face, right), FT_KERNING_DEFAULT, &delta) != 0)
        return 0;
    return Pixels(delta.x);
}

int FontFace::Ascent() const
{
    return Pixels(impl_->face->size->metrics.ascender);
}

int FontFace::Descent() const
{
    // FreeType gives the descender as negative below the baseline, so -256 becomes 4.
    return -Pixels(impl_->face->size->metrics.descender);
}

int FontFace::LineHeight() const
{
    return Pixels(impl_->face->size->metrics.height);
}

} // namespace fontgen
