#pragma once

#include "lumo/spots/BasicSpot.h"
#include "zest/graphics/Color.h"

#include <functional>
#include <memory>
#include <string>

namespace Zest
{
class Font;
} // namespace Zest

namespace tavok::lumo
{

// A multi-line text in one font and colour: broken into lines that fit the spot's width, placed
// by the alignments and drawn, optionally only its first characters with a fading tail after
// them. The lines are laid out lazily and kept until the text, the font or the width changes.
class TextSpot : public BasicSpot
{
public:
    TextSpot();
    ~TextSpot() override;
    TextSpot(const TextSpot&) = delete;
    TextSpot& operator=(const TextSpot&) = delete;

    // Replaces the escapes (replace_text_escapes) and shows the whole text; an unchanged text
    // does nothing.
    void set_text(const std::wstring& text);
    // The same without replacing escapes: for a text that holds what a player typed.
    void set_plain_text(const std::wstring& text);
    const std::wstring& text() const;
    // Not owned; nothing is laid out or drawn without a font.
    void set_font(Zest::Font* font);
    Zest::Font* font() const;
    void set_color(const Zest::Color& color);
    const Zest::Color& color() const;
    // 1 centres each line, 2 right-aligns each line; other values place the block as a whole
    // by the line alignment (0 left, 1 centre, 2 right).
    void set_block_alignment(int alignment);
    void set_line_alignment(int alignment);
    // 0 top, 1 centre, 2 bottom.
    void set_vertical_alignment(int alignment);
    // Characters drawn in the colour, then tail characters in the colour with its alpha scaled.
    void set_visible_length(int length);
    void set_fading_tail(int count, float alpha_factor);
    // Both take effect at the next layout.
    void set_break_long_words(bool on);
    void set_text_offset(const math::Point2<int>& paragraph_offset);
    void set_change_callback(std::function<void()> callback);

    // Lays out and takes the size of the laid-out text.
    void relayout();
    int line_count();
    // Empty out of range.
    std::wstring line(int index);
    // The line's extra indent and space above it; (0, 0) out of range.
    math::Point2<int> line_position(int index);
    math::Dimensions2<int> text_size();

protected:
    void on_draw(Zest::Graphics* graphics) override;
    void on_dimensions_changed() override;

private:
    struct State;
    // Shows the text whole, given as it will be drawn, from the text given of that length.
    void show_text(std::wstring text, size_t given_length);
    void layout();
    void ensure_layout();
    int line_x(const std::wstring& line) const;

    std::unique_ptr<State> state_;
};

// The text with its escapes replaced: backslash-n by a line break, "&quot;" by a quotation mark,
// backslash-t by a blank.
std::wstring replace_text_escapes(std::wstring text);

} // namespace tavok::lumo
