#pragma once

#include "lumo/controls/Tooltip.h"

#include <functional>
#include <memory>
#include <string>

namespace Zest
{
class Font;
} // namespace Zest

namespace tavok::lumo
{

class StaticText;

// A tooltip whose content is a static text, with its text, font and colour from the skin.
class TextTooltip : public Tooltip
{
public:
    // An empty text takes the skin text path + "/text"; a text that names a skin text takes
    // that text; any other text shows as it is.
    TextTooltip(const std::string& path, const std::wstring& text);
    ~TextTooltip() override;

    void set_text(const std::wstring& text);
    const std::wstring& text() const;
    // Extra space around the text, on top of the frame's paddings.
    void set_paddings(int left, int top, int right, int bottom);
    // The width the text wraps at; 0 for a third of the application's width.
    void set_max_width(int width);
    // Replaces the earlier callback.
    void set_click_listener(std::function<void()> callback);
    StaticText& text_control() { return *text_; }

    EventAcceptance accepts_event(const events::Event* event) override;
    EventProcessing process_event(const events::Event* event) override;

private:
    void relayout_text();

    std::shared_ptr<StaticText> text_;
    std::unique_ptr<Zest::Font> fallback_font_;
    int extra_left_ = 0;
    int extra_top_ = 0;
    int extra_right_ = 0;
    int extra_bottom_ = 0;
    int max_width_ = 0;
    std::function<void()> on_click_;
};

// A text tooltip in the shared pointer that a control's set_tooltip takes.
std::shared_ptr<TextTooltip> make_text_tooltip(const std::string& path, const std::wstring& text);

} // namespace tavok::lumo
