/*
 * Turns the filled-in fields into the descriptor's command text. Glyphs and kerning pairs are
 * first gathered into parallel lists of formatted items, then the commands are joined in a fixed
 * order, each ending in a semicolon. Strings pass through one quoting routine, which can refuse a
 * text, and its callers rely on knowing when that happens.
 */
#include "FontDescriptor.h"

#include <algorithm>

namespace fontgen
{

namespace
{

std::string Rect(const AtlasRect& r)
{
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
           std::to_string(r.height) + ")";
}

// "(a, b, c)" from already formatted items.
std::string List(const std::vector<std::string>& items)
{
    std::string text = "(";
    for (size_t i = 0; i < items.size(); ++i)
        text += (i ? ", " : "") + items[i];
    return text + ")";
}

} // namespace

std::optional<std::string> FontDescriptor::Quote(const std::string& text)
{
    const bool single = text.find('\'') != std::string::npos;
    const bool dbl = text.find('"') != std::string::npos;
    if (single && dbl)
        return std::nullopt;
    // Double quotes serve only a text that holds a single quote: it's becomes "it's", while plain
    // text gets single quotes.
    const char q = single ? '"' : '\'';
    std::string quoted(1, q);
    for (const char c : text)
    {
        // Inside quotes a backslash escapes the next character; a doubled one stands for itself.
        if (c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + q;
}

std::string FontDescriptor::Text() const
{
    std::vector<std::string> chars, rects, widths, offsets;
    for (const DescriptorGlyph& g : glyphs)
    {
        // One character cannot be both kinds of quote, so the result is there to dereference. The
        // four lists grow together: entry n of each belongs to glyph n.
        chars.push_back(*Quote(std::string(1, static_cast<char>(g.code))));
        rects.push_back(Rect(g.rect));
        widths.push_back(std::to_string(g.advance));
        offsets.push_back("(" + std::to_string(g.offsetX) + ", " + std::to_string(g.offsetY) + ")");
    }
    std::vector<std::string> pairs, pairOffsets;
    for (const KerningPair& k : kerning)
    {
        const auto quoted = Quote(std::string{static_cast<char>(k.left), static_cast<char>(k.right)});
        // A pair made of one single and one double quote cannot be written, so it is dropped along
        // with its offset and the two lists stay level.
        if (!quoted)
            continue;
        pairs.push_back(*quoted);
        // The reader keeps kerning in a signed byte.
        pairOffsets.push_back(std::to_string(std::clamp(k.offset, -128, 127)));
    }

    std::string t = "# " + pointSizeComment + "\n";
    t += "SetDefaultPointSize " + std::to_string(pointSize) + ";\n";
    t += "Define Chars " + List(chars) + ";\n";
    t += "CreateLayer Main;\n";
    // The image name must not hold both kinds of quote, as the quoted result is used without a
    // test.
    t += "LayerSetImage Main " + *Quote(imageFile) + ";\n";
    t += "LayerSetPointSize Main " + std::to_string(pointSize) + ";\n";
    t += "LayerSetAscent Main " + std::to_string(ascent) + ";\n";
    t += "LayerSetLineSpacingOffset Main " + std::to_string(lineSpacingOffset) + ";\n";
    // Offsets before the map: the map measures the glyph height with them.
    t += "LayerSetCharOffsets Main Chars " + List(offsets) + ";\n";
    t += "LayerSetImageMap Main Chars " + List(rects) + ";\n";
    t += "LayerSetCharWidths Main Chars " + List(widths) + ";\n";
    if (!pairs.empty())
        t += "LayerSetKerningPairs Main " + List(pairs) + " " + List(pairOffsets) + ";\n";
    if (shadow)
    {
        // The shadow is copied from Main, so this comes after Main's own settings.
        t += "CreateLayerFrom Shadow Main;\n";
        t += "LayerSetOffset Shadow (1, 1);\n";
        t += "LayerSetColorMult Shadow (0, 0, 0, 0.6);\n";
        t += "LayerSetBaseOrder Shadow -1;\n";
    }
    return t;
}

} // namespace fontgen
