#pragma once

#include "AtlasPacker.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fontgen
{

// What the descriptor says of one character.
struct DescriptorGlyph
{
    uint32_t code = 0; // 32..255
    AtlasRect rect;
    int advance = 0;
    int offsetX = 0;
    int offsetY = 0; // from the top of the ascent to the first row
};

struct KerningPair
{
    uint32_t left = 0;
    uint32_t right = 0;
    int offset = 0;
};

// Writes an image-font descriptor: one layer "Main" over the atlas with explicit rectangles,
// widths, offsets and kerning pairs, and an optional "Shadow" layer copied from it and drawn
// first, offset and darkened. Characters are single bytes (the descriptor is a byte file).
class FontDescriptor
{
public:
    std::string pointSizeComment; // a first comment line: where the font comes from
    std::string imageFile;        // relative to the descriptor
    int pointSize = 0;
    int ascent = 0;
    int lineSpacingOffset = 0;
    bool shadow = false;
    std::vector<DescriptorGlyph> glyphs;
    std::vector<KerningPair> kerning;

    std::string Text() const;

    // The text in quotes the descriptor reader gives back unchanged; nothing when it holds both
    // quote characters.
    static std::optional<std::string> Quote(const std::string& text);
};

} // namespace fontgen
