/*
 * Builds a tooltip around one static text and sizes itself to that text. The constructor resolves
 * the text and picks a font and colour; after that, each change of text, paddings or maximum width
 * runs relayout_text, which wraps the text, measures it and sets the tooltip's size from the
 * result. A press inside the tooltip goes to the click callback when one is set.
 */
#include "lumo/tooltips/TextTooltip.h"

#include "lumo/events/SelectPressEvent.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/statics/StaticText.h"
#include "zest/app/ZestAppBase.h"
#include "zest/font/SysFont.h"
#include "zest/util/StringUtil.h"

#include <exception>

namespace tavok::lumo
{
namespace
{

std::wstring tooltip_text(const Skin* texts, const std::string& path, const std::wstring& text)
{
    if (!texts)
        return text;
    // With path "tips/save" and an empty text, the lookup is "tips/save/text". Without a skin the
    // text comes back unchanged, even when empty.
    if (text.empty())
        return texts->text(path + "/text");
    const std::string as_path = Zest::WStringToString(text);
    return texts->xml_value_exist(as_path) ? texts->text(as_path) : text;
}

int application_width()
{
    return Zest::gApp ? Zest::gApp->GetWidth() : screen_size().width();
}

} // namespace

TextTooltip::TextTooltip(const std::string& path, const std::wstring& text)
    : Tooltip(path), text_(std::make_shared<StaticText>())
{
    text_->set_position({padding_left(), padding_top()});
    text_->set_text(tooltip_text(skin(), path, text));
    Zest::Font* font = nullptr;
    if (Skin* look = common_skin())
    {
        try
        {
            font = look->font(path + "/font");
        }
        catch (const std::exception&)
        {
            // No such font resource: the tooltip's own system font stands in.
        }
        text_->set_color(look->color(path + "/text"));
    }
    if (!font)
    {
        fallback_font_ = std::make_unique<Zest::SysFont>(nullptr, "SansSerif", 14,
                                                         Zest::SysFont::kAnsiCharset, false, false, false);
        font = fallback_font_.get();
    }
    text_->set_font(font);
    relayout_text();
}

// Members are destroyed in reverse order of declaration, which would free fallback_font_ before
// text_, so the text is released here by hand.
TextTooltip::~TextTooltip()
{
    // The text goes before the font it draws with.
    if (text_)
        text_->remove_from_parent();
    text_.reset();
}

void TextTooltip::set_text(const std::wstring& text)
{
    // Shown as given: only the constructor looks a text up in the skin.
    text_->set_text(text);
    relayout_text();
}

const std::wstring& TextTooltip::text() const
{
    return text_->text();
}

void TextTooltip::set_paddings(int left, int top, int right, int bottom)
{
    extra_left_ = left;
    extra_top_ = top;
    extra_right_ = right;
    extra_bottom_ = bottom;
    relayout_text();
}

void TextTooltip::set_max_width(int width)
{
    max_width_ = width;
    relayout_text();
}

void TextTooltip::set_click_listener(std::function<void()> callback)
{
    on_click_ = std::move(callback);
}

void TextTooltip::relayout_text()
{
    // The height starts at 0 and fit_to_text settles it, so the size must be read after that call.
    // An application 1200 wide gives a wrap width of 400 when no maximum is set.
    text_->set_dimensions({max_width_ != 0 ? max_width_ : application_width() / 3, 0});
    text_->fit_to_text();
    set_content(text_);
    const int x = padding_left() + extra_left_;
    const int y = padding_top() + extra_top_;
    const int right = padding_right() + extra_right_;
    const int bottom = padding_bottom() + extra_bottom_;
    text_->set_position({x, y});
    const math::Dimensions2<int> size = text_->dimensions();
    // A text 100 wide with a left padding of 8 plus 2 extra and a right padding of 8 makes the
    // tooltip 118 wide.
    set_dimensions({size.width() + x + right, size.height() + y + bottom});
}

EventAcceptance TextTooltip::accepts_event(const events::Event* event)
{
    // Accepts a press even when no callback is set; process_event makes the finer decision.
    return dynamic_cast<const SelectPressEvent*>(event) ? EventAcceptance::yes() : EventAcceptance{};
}

EventProcessing TextTooltip::process_event(const events::Event* event)
{
    const auto* press = dynamic_cast<const SelectPressEvent*>(event);
    // A press that already has a processor is left alone. The null test comes first because the
    // later ones use the event.
    if (!press || event->processor() || !on_click_ || !hit_test(press->position()))
        return {};
    // The copy keeps the running function alive if the callback sets another listener.
    const std::function<void()> callback = on_click_;
    callback();
    return EventProcessing::yes();
}

std::shared_ptr<TextTooltip> make_text_tooltip(const std::string& path, const std::wstring& text)
{
    return std::make_shared<TextTooltip>(path, text);
}

} // namespace tavok::lumo
