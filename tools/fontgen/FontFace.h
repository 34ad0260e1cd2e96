#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fontgen
{

// One glyph as FreeType renders it: coverage bytes, where they sit against the pen and the
// baseline, and how far the pen moves.
struct GlyphBitmap
{
    int width = 0;
    int height = 0;
    int left = 0; // from the pen to the first column
    int top = 0;  // from the baseline up to the first row
    int advance = 0;
    std::vector<uint8_t> coverage; // width x height, top row first
};

// A face file opened at one pixel size, hinted and anti-aliased. Throws RecipeError naming the
// file when it cannot be opened or lacks a glyph that is asked for.
class FontFace
{
public:
    FontFace(const std::string& path, int pixels);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    GlyphBitmap Render(uint32_t code) const;
    // The pen adjustment, in whole pixels, when right follows left (legacy kerning table).
    int Kerning(uint32_t left, uint32_t right) const;
    bool HasKerning() const;
    int Ascent() const;
    int Descent() const; // positive, below the baseline
    int LineHeight() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace fontgen
