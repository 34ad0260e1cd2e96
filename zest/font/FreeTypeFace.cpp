/*
 * Opens font files with FreeType and turns characters into whole-pixel advances and coverage
 * values. Open and the destructor share one library object and its lock; measuring and rendering
 * take no lock and work on the face's single glyph slot, which each Load overwrites. Advances are
 * remembered, rendered pixels are not.
 */
#include "zest/font/FreeTypeFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <mutex>

namespace Zest
{

namespace
{

// FreeType's library object is not thread-safe: faces are opened and closed under this lock.
struct Library
{
    // If this fails the pointer is expected to be null, which Open checks before using it.
    Library() { FT_Init_FreeType(&library); }
    ~Library() { FT_Done_FreeType(library); }
    FT_Library library = nullptr;
    std::mutex lock;
};

Library& TheLibrary()
{
    static Library library;
    return library;
}

int CeilPixels(FT_Pos value)
{
    // FreeType measures in 64ths of a pixel; adding 63 rounds up, so 64 gives 1 and 65 gives 2.
    return static_cast<int>((value + 63) >> 6);
}

} // namespace

std::unique_ptr<FreeTypeFace> FreeTypeFace::Open(const std::string& file, int index, int pixelSize, bool bold)
{
    Library& library = TheLibrary();
    std::lock_guard guard(library.lock);
    FT_Face face = nullptr;
    if (!library.library || FT_New_Face(library.library, file.c_str(), index, &face) != 0)
        return nullptr;
    // Sizes below 1 are raised to 1.
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize > 0 ? pixelSize : 1)) != 0)
    {
        // No FreeTypeFace owns the face yet, so it has to be closed by hand, still under the lock.
        FT_Done_Face(face);
        return nullptr;
    }
    return std::unique_ptr<FreeTypeFace>(new FreeTypeFace(face, bold));
}

FreeTypeFace::FreeTypeFace(FT_FaceRec_* face, bool bold) : mFace(face), mBold(bold)
{
    const FT_Size_Metrics& metrics = mFace->size->metrics;
    mAscent = CeilPixels(metrics.ascender);
    // The descender is negative below the baseline, so it is negated before rounding up.
    mHeight = mAscent + CeilPixels(-metrics.descender);
    mLowAdvances.fill(-1);
}

FreeTypeFace::~FreeTypeFace()
{
    Library& library = TheLibrary();
    std::lock_guard guard(library.lock);
    FT_Done_Face(mFace);
}

bool FreeTypeFace::Load(uint32_t c, bool render)
{
    // A character the font lacks gives index 0, the font's missing-glyph shape, so loading it can
    // still succeed.
    const FT_UInt glyph = FT_Get_Char_Index(mFace, c);
    if (FT_Load_Glyph(mFace, glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0)
        return false;
    // A face without a bold style is thickened, as the system would.
    const bool synthetic = mBold && !(mFace->style_flags & FT_STYLE_FLAG_BOLD);
    if (synthetic && mFace->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
    {
        // One 24th of the em size: at 24 pixels the em is 1536 units of 1/64, which gives 64, or
        // one pixel. The advance grows by as much, so thickened glyphs keep their distance.
        const FT_Pos strength = FT_MulFix(mFace->units_per_EM, mFace->size->metrics.y_scale) / 24;
        FT_Outline_Embolden(&mFace->glyph->outline, strength);
        mFace->glyph->advance.x += strength;
    }
    return !render || FT_Render_Glyph(mFace->glyph, FT_RENDER_MODE_NORMAL) == 0;
}

int FreeTypeFace::AdvanceAskingOnce(uint32_t c)
{
    // A failed load is stored as 0, not -1, so it is not tried again.
    if (c < mLowAdvances.size())
        return mLowAdvances[c] = LoadAdvance(c);
    const auto found = mHighAdvances.find(c);
    if (found != mHighAdvances.end())
        return found->second;
    return mHighAdvances.emplace(c, LoadAdvance(c)).first->second;
}

int FreeTypeFace::LoadAdvance(uint32_t c)
{
    if (!Load(c, false))
        return 0;
    // Adding 32 rounds to the nearest pixel: 95 gives 1, 96 gives 2.
    return static_cast<int>((mFace->glyph->advance.x + 32) >> 6);
}

void FreeTypeFace::Render(uint32_t c, const std::function<void(int x, int y, uint8_t coverage)>& plot)
{
    if (!Load(c, true))
        return;
    const FT_GlyphSlot slot = mFace->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        return;
    for (unsigned row = 0; row < bitmap.rows; ++row)
        for (unsigned column = 0; column < bitmap.width; ++column)
        {
            // The pitch is signed, so the row is made signed before multiplying.
            const uint8_t coverage = bitmap.buffer[static_cast<long>(row) * bitmap.pitch + column];
            // bitmap_top counts upwards from the baseline while y grows downwards: with a top of
            // 9, row 0 is plotted at y = -9.
            if (coverage)
                plot(slot->bitmap_left + static_cast<int>(column), static_cast<int>(row) - slot->bitmap_top,
                     coverage);
        }
}

} // namespace Zest
