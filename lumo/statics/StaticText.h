#pragma once

#include "lumo/statics/BasicStatic.h"
#include "zest/graphics/Color.h"

#include <memory>
#include <string>

namespace Zest
{
class Font;
} // namespace Zest

namespace tavok::lumo
{

class TextSpot;

// A multi-line text at the control's origin, its font, colour and size from properties; it can
// size itself to its text and reveal it step by step like a typewriter.
class StaticText : public BasicStatic
{
public:
    StaticText();
    // A non-empty path binds the font, the colour and the size (the owner sets the text).
    StaticText(Control* parent, const std::string& properties_path);
    explicit StaticText(Control* parent);
    explicit StaticText(const std::string& properties_path);
    ~StaticText() override;

    // Restarts the reveal.
    void set_text(const std::wstring& text);
    const std::wstring& text() const;
    void set_font(Zest::Font* font);
    void set_color(const Zest::Color& color);
    TextSpot& text_spot();

    // Breaks the text at the current width and takes the size of the laid-out text.
    void fit_to_text();
    // chars_per_step characters fade in over each step; a step time of 0 or less turns it off.
    void start_typing(int chars_per_step, float step_time);
    void advance_typing(float seconds);
    bool is_typing_finished() const;
    int revealed_count() const;

    void on_draw(Zest::Graphics* graphics) override;
    void adjust_dimensions(math::Dimensions2<int>& dimensions) override;

private:
    struct Impl;
    void load_settings();
    void restart_typing();

    std::unique_ptr<Impl> impl_;
};

} // namespace tavok::lumo
