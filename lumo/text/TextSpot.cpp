/*
 * Breaks a text into lines and draws them in two colours, the visible part and the fading tail.
 * The setters store into one State; those that affect the breaks clear laid_out, and the queries
 * and on_draw call ensure_layout before they use the lines. layout fills the lines and the text
 * size, which line_x and on_draw then place inside the spot by the alignments. Visible and tail
 * lengths are counted at drawing time, so a reveal can change them without a new layout.
 */
#include "lumo/text/TextSpot.h"

#include "zest/font/Font.h"
#include "zest/graphics/Graphics.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tavok::lumo
{
namespace
{

// Searches from the beginning after each replacement, so the loop ends only if from is not empty
// and to does not contain it.
void replace_all(std::wstring& text, const std::wstring& from, const std::wstring& to)
{
    for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from))
        text.replace(at, from.size(), to);
}

std::wstring without_line_breaks(std::wstring text)
{
    text.erase(std::remove(text.begin(), text.end(), L'\n'), text.end());
    return text;
}

struct Line
{
    std::wstring text;
    // An offset from the line's normal place, not a position: x indents the line, y adds space
    // above it.
    math::Point2<int> start;
};

} // namespace

struct TextSpot::State
{
    std::wstring text;
    Zest::Font* font = nullptr; // not owned
    Zest::Color color{0, 0, 0, 255};
    int block_alignment = 0;
    int line_alignment = 0;
    int vertical_alignment = 0;
    int visible_length = 0;
    int tail_length = 0;
    float tail_alpha = 0.5f;
    math::Dimensions2<int> text_size{0, 0};
    bool break_long_words = true;
    math::Point2<int> paragraph_offset{0, 0};
    std::function<void()> change_callback;
    std::vector<Line> lines;
    // While true, lines and text_size belong to the current text, font and width.
    bool laid_out = false;
};

TextSpot::TextSpot() : state_(std::make_unique<State>()) {}

TextSpot::~TextSpot() = default;

std::wstring replace_text_escapes(std::wstring text)
{
    replace_all(text, L"\\n", L"\n");
    replace_all(text, L"&quot;", L"\"");
    replace_all(text, L"\\t", L" ");
    return text;
}

void TextSpot::set_text(const std::wstring& text)
{
    if (text != state_->text)
        show_text(replace_text_escapes(text), text.size());
}

void TextSpot::set_plain_text(const std::wstring& text)
{
    if (text != state_->text)
        show_text(text, text.size());
}

void TextSpot::show_text(std::wstring text, size_t given_length)
{
    State& s = *state_;
    s.text = std::move(text);
    s.laid_out = false;
    // The length before the escapes were replaced is enough to show everything, since each
    // replacement shortens the text: a, backslash, n, b counts 4 and is drawn from 3 characters.
    s.visible_length = static_cast<int>(given_length);
    // Called last, so the callback already reads the new text.
    if (s.change_callback)
        s.change_callback();
}

const std::wstring& TextSpot::text() const
{
    return state_->text;
}

void TextSpot::set_font(Zest::Font* font)
{
    state_->font = font;
    state_->laid_out = false;
}

Zest::Font* TextSpot::font() const
{
    return state_->font;
}

void TextSpot::set_color(const Zest::Color& color)
{
    state_->color = color;
}

const Zest::Color& TextSpot::color() const
{
    return state_->color;
}

void TextSpot::set_block_alignment(int alignment)
{
    // Read by line_x at drawing time, so the layout stays valid.
    state_->block_alignment = alignment;
}

void TextSpot::set_line_alignment(int alignment)
{
    state_->line_alignment = alignment;
}

void TextSpot::set_vertical_alignment(int alignment)
{
    state_->vertical_alignment = alignment;
}

void TextSpot::set_visible_length(int length)
{
    state_->visible_length = length;
}

void TextSpot::set_fading_tail(int count, float alpha_factor)
{
    state_->tail_length = count;
    state_->tail_alpha = alpha_factor;
}

void TextSpot::set_break_long_words(bool on)
{
    state_->break_long_words = on;
}

void TextSpot::set_text_offset(const math::Point2<int>& paragraph_offset)
{
    state_->paragraph_offset = paragraph_offset;
}

void TextSpot::set_change_callback(std::function<void()> callback)
{
    state_->change_callback = std::move(callback);
}

void TextSpot::relayout()
{
    ensure_layout();
    // The lines were broken at the width set before: a spot 100 wide whose widest line takes 80
    // ends up 80 wide.
    set_dimensions(state_->text_size);
}

int TextSpot::line_count()
{
    if (!state_->text.empty())
        ensure_layout();
    return static_cast<int>(state_->lines.size());
}

std::wstring TextSpot::line(int index)
{
    // line_count comes first because it also brings the lines up to date for the access below.
    if (line_count() <= index || index < 0)
        return {};
    return state_->lines[static_cast<size_t>(index)].text;
}

math::Point2<int> TextSpot::line_position(int index)
{
    if (line_count() <= index || index < 0)
        return {0, 0};
    return state_->lines[static_cast<size_t>(index)].start;
}

math::Dimensions2<int> TextSpot::text_size()
{
    ensure_layout();
    return state_->text_size;
}

void TextSpot::on_dimensions_changed()
{
    state_->laid_out = false;
}

void TextSpot::ensure_layout()
{
    if (!state_->laid_out)
        layout();
}

// Grows the current line one character at a time and closes it at a line break, at the last blank
// once it is too wide, or inside a word that has no blank before it. last_break is the index of
// the last character already dealt with, so the current line starts right after it. consumed
// counts the characters of the closed lines along with the blanks and line breaks dropped between
// them.
void TextSpot::layout()
{
    State& s = *state_;
    s.lines.clear();
    s.text_size = {0, 0};
    // Set even without a font: set_font clears it again, so the text is laid out once a font
    // arrives.
    s.laid_out = true;
    Zest::Font* font = s.font;
    if (!font)
        return;
    const std::wstring& text = s.text;
    const int length = static_cast<int>(text.size());
    const int max_width = dimensions().width();
    // The first line gets the paragraph's indent but not its space above; lines after a line break
    // get both, and wrapped lines get neither.
    math::Point2<int> start(s.paragraph_offset.x(), 0);
    int last_break = -1;
    int last_space = -1;
    int consumed = 0;
    std::wstring candidate;
    const auto append = [&](int first, int end)
    {
        // end is exclusive. The returned length leaves out a dropped blank or line break, for
        // which the callers add 1.
        s.lines.push_back({text.substr(static_cast<size_t>(first), static_cast<size_t>(end - first)), start});
        return end - first;
    };
    for (int i = 0; i < length; ++i)
    {
        const wchar_t c = text[static_cast<size_t>(i)];
        if (c == L' ')
            last_space = i;
        if (c == L'\n')
        {
            // For "ab", a line break and "cd", this stores "ab" at index 2 and consumed becomes 3.
            // A line break at the very end of the text adds no empty line after it.
            consumed += append(last_break + 1, i) + 1;
            start = s.paragraph_offset;
            last_break = i;
            last_space = -1;
            continue;
        }
        candidate.assign(text, static_cast<size_t>(last_break + 1), static_cast<size_t>(i - last_break));
        const int width = start.x() + font->StringWidth(candidate);
        if (width > max_width)
        {
            if (last_space != -1)
            {
                // If "one two" gets too wide at the t, the line is "one", consumed is 4 and the
                // next line starts at index 4. A blank that itself goes over the width becomes the
                // break.
                consumed += append(last_break + 1, last_space) + 1;
                last_break = last_space;
                last_space = -1;
                start = {0, 0};
            }
            else if (s.break_long_words)
            {
                // The character that did not fit starts the next line. With room for three of
                // "abcd", "abc" is stored at index 3 and consumed is 3; the loop is then over, and
                // the final append adds "d".
                consumed += append(last_break + 1, i);
                last_break = i - 1;
                start = {0, 0};
            }
        }
        else if (i == length - 1)
        {
            consumed += append(last_break + 1, i + 1);
            start = {0, 0};
        }
    }
    // The tail after a break made at the last character.
    if (consumed < length)
        append(consumed, length);

    const int line_height = font->GetHeight() + font->GetLineSpacingOffset();
    int width = 0;
    int height = 0;
    for (const Line& line : s.lines)
    {
        width = std::max(width, line.start.x() + font->StringWidth(line.text));
        height += line.start.y() + line_height;
    }
    // Spacing belongs between lines: three lines of height 20 with spacing 4 take 3 * 24 - 4 = 68.
    if (!s.lines.empty())
        height -= font->GetLineSpacingOffset();
    s.text_size = {width, height};
}

int TextSpot::line_x(const std::wstring& line) const
{
    const State& s = *state_;
    const int x = position().x();
    const int width = dimensions().width();
    switch (s.block_alignment)
    {
    case 1:
        return x + (width - s.font->StringWidth(line)) / 2;
    case 2:
        return x + width - s.font->StringWidth(line);
    default:
        if (s.line_alignment == 1)
            return x + (width - s.text_size.width()) / 2;
        if (s.line_alignment == 2)
            return x + width - s.text_size.width();
        return x;
    }
}

void TextSpot::on_draw(Zest::Graphics* graphics)
{
    State& s = *state_;
    if (!graphics || s.text.empty() || !s.font)
        return;
    ensure_layout();
    Zest::Font& font = *s.font;
    const math::Point2<int> origin = position();
    const math::Dimensions2<int> size = dimensions();
    // y is the baseline of the line to draw, hence the ascent.
    int y = origin.y() + font.GetAscent();
    if (s.vertical_alignment == 1)
        y += (size.height() - s.text_size.height()) / 2;
    else if (s.vertical_alignment == 2)
        y += size.height() - s.text_size.height();
    const Zest::Rect clip(origin.x() + static_cast<int>(graphics->mTransX),
                          origin.y() + static_cast<int>(graphics->mTransY), size.width() + 1,
                          size.height() + 1);
    // Both counts run down across the lines. Dropped blanks and line breaks are not in the lines
    // and use up nothing: with 3 visible of "ab", a line break and "cd", the first line leaves 1
    // and the second shows "c".
    int visible = s.visible_length;
    int tail = s.tail_length;
    Zest::Color tail_color = s.color;
    // An alpha of 200 with a factor of 0.25 gives 50.
    tail_color.mAlpha = static_cast<int>(static_cast<float>(s.color.mAlpha) * s.tail_alpha);
    const int line_height = font.GetHeight() + font.GetLineSpacingOffset();

    for (const Line& line : s.lines)
    {
        if (visible == 0 && tail == 0)
            break;
        std::wstring rest = without_line_breaks(line.text);
        int x = line_x(line.text) + line.start.x();
        y += line.start.y();
        if (visible > 0)
        {
            const int rest_length = static_cast<int>(rest.size());
            // Strictly less, with visible above 0, so shown has a last character and rest has a
            // next one for the kerning below.
            if (visible < rest_length)
            {
                const std::wstring shown = rest.substr(0, static_cast<size_t>(visible));
                font.DrawString(graphics, x, y, shown, s.color, clip);
                const wchar_t next = rest[static_cast<size_t>(visible)];
                // The tail starts where its first character would stand in an undivided line: if
                // that character is 8 wide but 7 after the last shown one, the tail moves 1 pixel
                // to the left.
                x +=
                    font.StringWidth(shown) + font.CharWidthKerned(next, shown.back()) - font.CharWidth(next);
                rest.erase(0, static_cast<size_t>(visible));
                visible = 0;
            }
            else
            {
                font.DrawString(graphics, x, y, rest, s.color, clip);
                visible -= rest_length;
                rest.clear();
            }
        }
        // Also reached on later lines, once visible has run out; a line that visible used up
        // exactly leaves the whole tail to the next one.
        if (visible == 0 && tail > 0 && !rest.empty())
        {
            const int rest_length = static_cast<int>(rest.size());
            if (tail < rest_length)
            {
                font.DrawString(graphics, x, y, rest.substr(0, static_cast<size_t>(tail)), tail_color, clip);
                tail = 0;
            }
            else
            {
                font.DrawString(graphics, x, y, rest, tail_color, clip);
                tail -= rest_length;
            }
        }
        y += line_height;
    }
}

} // namespace tavok::lumo
