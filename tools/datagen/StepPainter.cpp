/*
 * Carries out one recipe step by checking its words and options and then calling the matching
 * Canvas operation. Paint picks the branch by the step's first word and hands text to PaintText,
 * which places the glyph bitmaps itself; ParseHex and DecodeUtf8 turn words into colours and code
 * points. No state is kept between steps, so the result depends on the order of calls on the
 * canvas: an outline or shadow takes in what was painted before it.
 */
#include "StepPainter.h"

#include "Canvas.h"
#include "FontFace.h"

namespace datagen
{

namespace
{

// Gathers the digits into one number laid out as RRGGBBAA and leaves the colour untouched on
// failure. "#FF8000" gives 0xFF8000, then 0xFF8000FF with the opaque alpha appended: red 1, green
// 128/255, blue 0, alpha 1.
bool ParseHex(const std::string& text, Rgba* color)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    uint32_t value = 0;
    for (size_t i = 1; i < text.size(); ++i)
    {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return false;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    if (text.size() == 7)
        value = value << 8 | 0xFF;
    *color = Rgba{(value >> 24 & 0xFF) / 255.0, (value >> 16 & 0xFF) / 255.0, (value >> 8 & 0xFF) / 255.0,
                  (value & 0xFF) / 255.0};
    return true;
}

// The code points of UTF-8 text; false on a malformed sequence.
bool DecodeUtf8(const std::string& text, std::vector<uint32_t>* codes)
{
    for (size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<uint8_t>(text[i]);
        // The top bits of the first byte tell how many bytes follow, two at most, so code points
        // reach up to U+FFFF. A continuation byte in first place or the lead of a four-byte
        // sequence gives -1 and fails.
        const int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : -1;
        // The lead and its followers must all be there: a lone C3 at the end leaves 1 byte while
        // extra is 1, and is refused before text[i + k] is read.
        if (extra < 0 || text.size() - i <= static_cast<size_t>(extra))
            return false;
        // The mask drops the length bits: for C3 A9 the code starts as 3, and 3 << 6 | 0x29 gives
        // 0xE9.
        uint32_t code = extra == 0 ? lead : lead & (extra == 1 ? 0x1F : 0x0F);
        for (int k = 1; k <= extra; ++k)
        {
            const auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = code << 6 | (next & 0x3F);
        }
        codes->push_back(code);
        i += 1 + extra;
    }
    return true;
}

} // namespace

StepPainter::StepPainter(const datatools::RecipeFile& recipe, std::string faceFolder)
    : recipe_(recipe), faceFolder_(std::move(faceFolder))
{
}

// Checks the words, options and colour before it opens the face. The glyphs are then laid out in
// one pass and painted in a second, because centring and right alignment need the full width
// first.
void StepPainter::PaintText(Canvas& canvas, const datatools::RecipeLine& step) const
{
    const auto& r = recipe_;
    r.AllowOptions(step, {"face", "align"});
    // Six words are the step's name, its four values and at least one word of text.
    if (r.Count(step) < 6)
        r.Fail(step, "text takes X Y PIXELS COLOR and its words");
    std::string words;
    for (size_t i = 5; i < r.Count(step); ++i)
        words += (i > 5 ? " " : "") + r.Word(step, i);
    std::vector<uint32_t> codes;
    if (!DecodeUtf8(words, &codes))
        r.Fail(step, "the text is no UTF-8");
    const std::string faceFile = r.Option(step, "face", "DejaVuSans-Bold.ttf");
    if (faceFile.find('/') != std::string::npos)
        r.Fail(step, "the face is a file name of the face folder, not a path");
    const std::string align = r.Option(step, "align", "left");
    if (align != "left" && align != "center" && align != "right")
        r.Fail(step, "align is left, center or right");
    // Checked here and not in the constructor, so that a recipe without texts can do without the
    // folder.
    if (faceFolder_.empty())
        r.Fail(step, "a text needs the face folder");
    Rgba color;
    if (!ParseHex(r.Word(step, 4), &color))
        r.Fail(step, "\"" + r.Word(step, 4) + "\" is no colour (#RRGGBB or #RRGGBBAA)");

    const fontgen::FontFace face(faceFolder_ + "/" + faceFile, r.Integer(step, 3, 6, 256));
    std::vector<fontgen::GlyphBitmap> glyphs;
    std::vector<int> pens;
    int pen = 0;
    for (size_t i = 0; i < codes.size(); ++i)
    {
        // Kerning moves the pen before the glyph is placed, the advance after it. Advances of 10
        // and 12 with a kerning of -1 give pens 0 and 9 and a width of 21, so centring moves the
        // text 10 to the left and right alignment 21.
        if (i > 0)
            pen += face.Kerning(codes[i - 1], codes[i]);
        glyphs.push_back(face.Render(codes[i]));
        pens.push_back(pen);
        pen += glyphs.back().advance;
    }
    const int x = static_cast<int>(r.Number(step, 1, -4096, 4096)) - (align == "center"  ? pen / 2
                                                                      : align == "right" ? pen
                                                                                         : 0);
    const int baseline = static_cast<int>(r.Number(step, 2, -4096, 4096));
    for (size_t i = 0; i < glyphs.size(); ++i)
    {
        const fontgen::GlyphBitmap& g = glyphs[i];
        // Rows run downward, so the glyph's rise above the baseline is subtracted.
        canvas.Mask(x + pens[i] + g.left, baseline - g.top, g.width, g.height, g.coverage, color);
    }
}

void StepPainter::Paint(Canvas& canvas, const datatools::RecipeLine& step, double progress) const
{
    const auto& r = recipe_;
    const std::string& op = r.Word(step, 0);
    auto color = [&](size_t index)
    {
        Rgba c;
        if (!ParseHex(r.Word(step, index), &c))
            r.Fail(step, "\"" + r.Word(step, index) + "\" is no colour (#RRGGBB or #RRGGBBAA)");
        return c;
    };
    auto coordinate = [&](size_t index) { return r.Number(step, index, -4096, 4096); };
    auto length = [&](size_t index) { return r.Number(step, index, 0, 4096); };
    // Word 0 is the step's name, hence the + 1. The branches that use this call it before they
    // read values by index, so a short line gets this message.
    auto arguments = [&](size_t count)
    {
        if (r.Count(step) != count + 1)
            r.Fail(step, op + " takes " + std::to_string(count) + " values");
    };

    if (op == "fill")
    {
        r.AllowOptions(step, {});
        arguments(1);
        canvas.Fill(color(1));
    }
    else if (op == "gradient")
    {
        r.AllowOptions(step, {"x", "y", "w", "h", "dir"});
        arguments(2);
        const std::string dir = r.Option(step, "dir", "v");
        if (dir != "v" && dir != "h")
            r.Fail(step, "dir is v or h");
        canvas.Gradient(static_cast<int>(r.NumberOption(step, "x", 0, -4096, 4096)),
                        static_cast<int>(r.NumberOption(step, "y", 0, -4096, 4096)),
                        static_cast<int>(r.NumberOption(step, "w", canvas.Width(), 0, 4096)),
                        static_cast<int>(r.NumberOption(step, "h", canvas.Height(), 0, 4096)), color(1),
                        color(2), dir == "v");
    }
    else if (op == "rect" || op == "bar")
    {
        r.AllowOptions(step, {"radius"});
        arguments(5);
        // A bar 100 wide is 25 wide at progress 0.25. At progress 0 its width is 0 and nothing is
        // drawn.
        const double w = length(3) * (op == "bar" ? progress : 1.0);
        if (w > 0)
            canvas.RoundedRect(coordinate(1), coordinate(2), w, length(4),
                               r.NumberOption(step, "radius", 0, 0, 2048), color(5));
    }
    else if (op == "ellipse")
    {
        r.AllowOptions(step, {});
        arguments(5);
        canvas.Ellipse(coordinate(1), coordinate(2), r.Number(step, 3, 0.1, 4096),
                       r.Number(step, 4, 0.1, 4096), color(5));
    }
    else if (op == "poly")
    {
        r.AllowOptions(step, {});
        std::vector<std::array<double, 2>> points;
        for (size_t i = 2; i < r.Count(step); ++i)
        {
            const std::string& word = r.Word(step, i);
            const size_t comma = word.find(',');
            double x = 0, y = 0;
            if (comma == std::string::npos ||
                !datatools::RecipeFile::ParseNumber(word.substr(0, comma), &x) ||
                !datatools::RecipeFile::ParseNumber(word.substr(comma + 1), &y))
                r.Fail(step, "\"" + word + "\" is no point X,Y");
            points.push_back({x, y});
        }
        // Counting the points first also means that color(1) has a word to read.
        if (points.size() < 3)
            r.Fail(step, "a polygon needs three points at least");
        canvas.Polygon(points, color(1));
    }
    else if (op == "outline")
    {
        r.AllowOptions(step, {"width"});
        arguments(1);
        canvas.Outline(color(1), static_cast<int>(r.NumberOption(step, "width", 1, 1, 16)));
    }
    else if (op == "shadow")
    {
        r.AllowOptions(step, {"blur"});
        arguments(3);
        canvas.Shadow(color(1), r.Integer(step, 2, -64, 64), r.Integer(step, 3, -64, 64),
                      static_cast<int>(r.NumberOption(step, "blur", 0, 0, 16)));
    }
    else if (op == "noise")
    {
        r.AllowOptions(step, {"seed"});
        arguments(1);
        // The upper limit is the largest uint32_t, so the cast cannot overflow.
        canvas.Noise(r.Number(step, 1, 0, 1),
                     static_cast<uint32_t>(r.NumberOption(step, "seed", 1, 0, 4294967295.0)));
    }
    else if (op == "text")
        PaintText(canvas, step);
    else
        r.Fail(step, "unknown step \"" + op + "\"");
}

} // namespace datagen
