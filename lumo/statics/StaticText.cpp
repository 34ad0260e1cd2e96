/*
 * Shows a text through one TextSpot and times its typewriter reveal. A non-empty properties path
 * is read by load_settings, either bound through a holder, which leaves the text to the owner, or
 * read once from the skin, text included. advance_typing turns the seconds passed in into a
 * visible length and a fading tail on the spot; start_typing has to come first, and set_text
 * starts the reveal over. Sizes run both ways: adjust_dimensions hands the control's size to the
 * spot, and fit_to_text brings the laid-out size back.
 */
#include "lumo/statics/StaticText.h"

#include "lumo/properties/ControlPropertyHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/TextSpot.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "zest/util/StringUtil.h"

#include <exception>

namespace tavok::lumo
{

struct StaticText::Impl
{
    TextSpot spot;
    bool typing = false;
    int chars_per_step = 0;
    // Characters of the whole steps done; those of the running step are in the tail.
    int revealed = 0;
    int tail = 0;
    float fraction = 0;
    // Time into the running step: what is left once the whole steps are taken off.
    float elapsed = 0;
    float step_time = 0;
    // Declared after spot, so it is destroyed first: its updaters hold spot by reference.
    std::unique_ptr<ControlPropertyHolder> holder;
    // The path of a text the texts file lacks, shown until the owner sets one: reported when it
    // is drawn, since most owners set their text right after the load.
    std::string missing_text_path;
};

StaticText::StaticText() : impl_(std::make_unique<Impl>()) {}

StaticText::StaticText(Control* parent, const std::string& properties_path)
    : BasicStatic(parent, properties_path), impl_(std::make_unique<Impl>())
{
    load_settings();
}

StaticText::StaticText(Control* parent) : BasicStatic(parent, ""), impl_(std::make_unique<Impl>()) {}

StaticText::StaticText(const std::string& properties_path)
    : BasicStatic(properties_path), impl_(std::make_unique<Impl>())
{
    load_settings();
}

StaticText::~StaticText() = default;

void StaticText::load_settings()
{
    const std::string& path = properties_path();
    Skin* language_skin = skin();
    if (path.empty() || !language_skin)
        return;
    TextSpot& spot = impl_->spot;
    if (Control::property_binding_enabled())
    {
        impl_->holder = std::make_unique<ControlPropertyHolder>(*this, path);
        ControlPropertyHolder& holder = *impl_->holder;
        holder.get_value("font", "",
                         properties::make_property_updater<const std::string&>(
                             [&spot](const std::string& id)
                             {
                                 const Skin* current = skin();
                                 spot.set_font(current ? current->font_or_null(id) : nullptr);
                             }));
        holder.get_color("color", Zest::Color(0, 0, 0, 255),
                         properties::make_property_updater<const Zest::Color&>(
                             [&spot](const Zest::Color& color) { spot.set_color(color); }));
        const math::Dimensions2<int> size = holder.dimensions();
        spot.set_dimensions(size);
        set_dimensions(size);
        return;
    }
    const math::Dimensions2<int> size = language_skin->dimensions(path);
    spot.set_dimensions(size);
    set_dimensions(size);
    if (language_skin->xml_value_exist(path))
        set_text(language_skin->text(path));
    else
    {
        set_text(Zest::StringToWString(path));
        // Has to follow set_text, which clears this path.
        impl_->missing_text_path = path;
    }
    try
    {
        Zest::Font* font = language_skin->font_at(path + "/font");
        set_font(font ? font : language_skin->font_or_null(path + "/font"));
    }
    catch (const std::exception&)
    {
        // The node names a font that is not loaded: the text keeps its font.
    }
    // Outside the try, so the colour is set even when the font failed.
    set_color(language_skin->color(path));
}

void StaticText::set_text(const std::wstring& text)
{
    impl_->missing_text_path.clear();
    impl_->spot.set_text(text);
    // A new text makes the spot show it whole, so a running reveal has to hide it again; an equal
    // text starts the reveal over too.
    restart_typing();
}

const std::wstring& StaticText::text() const
{
    return impl_->spot.text();
}

void StaticText::set_font(Zest::Font* font)
{
    impl_->spot.set_font(font);
}

void StaticText::set_color(const Zest::Color& color)
{
    impl_->spot.set_color(color);
}

TextSpot& StaticText::text_spot()
{
    return impl_->spot;
}

void StaticText::fit_to_text()
{
    TextSpot& spot = impl_->spot;
    // The spot may still have the size of an earlier fit, and its width decides where the lines
    // break.
    spot.set_dimensions(dimensions());
    spot.relayout();
    set_dimensions(spot.dimensions());
}

void StaticText::start_typing(int chars_per_step, float step_time)
{
    // A step time below 0 would never end the step loop.
    impl_->typing = step_time > 0;
    impl_->chars_per_step = chars_per_step;
    impl_->step_time = step_time;
    restart_typing();
}

void StaticText::restart_typing()
{
    Impl& s = *impl_;
    if (!s.typing)
        return;
    s.elapsed = 0;
    s.fraction = 0;
    s.revealed = 0;
    // The first step's characters are the tail from the outset, at alpha 0, and fade in from
    // there.
    s.tail = s.chars_per_step;
    s.spot.set_visible_length(0);
    s.spot.set_fading_tail(s.tail, 0);
}

void StaticText::advance_typing(float seconds)
{
    Impl& s = *impl_;
    if (!s.typing)
        return;
    s.elapsed += seconds;
    // With 3 characters per 0.5 seconds, 1.2 seconds from the start take two passes: revealed is
    // 6, elapsed 0.2 and fraction 0.4, so the next 3 characters show at 40 percent of the colour's
    // alpha.
    while (s.elapsed > s.step_time)
    {
        s.elapsed -= s.step_time;
        s.revealed += s.chars_per_step;
    }
    s.fraction = s.elapsed / s.step_time;
    s.spot.set_visible_length(s.revealed);
    s.spot.set_fading_tail(s.tail, s.fraction);
}

bool StaticText::is_typing_finished() const
{
    // Compares whole steps, so the text is unfinished while its last characters still fade in.
    return impl_->revealed >= static_cast<int>(impl_->spot.text().size());
}

int StaticText::revealed_count() const
{
    // Can pass the text's length: 10 characters at 3 per step give 12 after four steps.
    return impl_->revealed;
}

void StaticText::on_draw(Zest::Graphics* graphics)
{
    if (!impl_->missing_text_path.empty())
    {
        if (const Skin* language_skin = skin())
            language_skin->text(impl_->missing_text_path);
        impl_->missing_text_path.clear();
    }
    if (impl_->spot.is_visible())
        impl_->spot.draw(graphics);
}

void StaticText::adjust_dimensions(math::Dimensions2<int>& dimensions)
{
    impl_->spot.set_dimensions(dimensions);
}

} // namespace tavok::lumo
