/*
 * Renders a one-line label into an image per state and sizes the button to it. Fonts, colours,
 * scale and text are plain fields, filled from a skin node, from a style node or by the setters;
 * render turns them into images and passes these to the base class. Changes are rendered at once,
 * so there is no stale state to track, but each setter call costs a full render once a normal font
 * is set.
 */
#include "lumo/buttons/StringPushButton.h"

#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "zest/font/Font.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

namespace tavok::lumo
{
namespace
{

const char* const scale_attribute = "on_select_scale";

// The constructors that read the skin cannot go on without it, so a missing skin throws here
// instead of giving null.
Skin& language_skin()
{
    Skin* found = skin();
    if (!found)
        throw std::runtime_error("StringPushButton: the skin is not loaded");
    return *found;
}

} // namespace

StringPushButton::StringPushButton(Control* parent) : StateImagesButton(parent, "", false)
{
    manage_hand_cursor();
}

StringPushButton::StringPushButton(Control* parent, const std::string& properties_path)
    : StateImagesButton(parent, properties_path, false)
{
    manage_hand_cursor();
    load_from_skin();
}

StringPushButton::StringPushButton(Control* parent, const std::string& properties_path,
                                   const std::string& style_path)
    : StateImagesButton(parent, properties_path, false)
{
    manage_hand_cursor();
    apply_style(properties_path, style_path);
}

// The delegated constructor has already rendered the path's own label; this one replaces it and
// renders again.
StringPushButton::StringPushButton(Control* parent, const std::string& properties_path,
                                   const std::string& style_path, const std::string& label_path)
    : StringPushButton(parent, properties_path, style_path)
{
    set_label(language_skin().text(label_path + "/@label"));
}

StringPushButton::~StringPushButton() = default;

// Fills the fields directly and renders once at the end, unlike apply_style, which goes through
// the setters.
void StringPushButton::load_from_skin()
{
    Skin& s = language_skin();
    const std::string& path = properties_path();
    normal_font_ = s.font(path + "/font");
    active_font_ = s.font_or_null(path + "/active_font");
    disabled_font_ = s.font_or_null(path + "/disabled_font");
    normal_color_ = s.color(path + "/normal");
    active_color_ = s.color(path + "/active");
    disabled_color_ = s.color(path + "/disabled");
    // Without the attribute the scale keeps its default of 0.95.
    if (s.attribute_exist(path, scale_attribute))
        selection_scale_ = s.float_value(path, scale_attribute);
    label_ = s.text(path);
    render();
}

// The position and the label come from path, the look from style_path. From the normal font on,
// each setter renders, at first with the label still empty.
void StringPushButton::apply_style(const std::string& path, const std::string& style_path)
{
    Skin& s = language_skin();
    set_position(s.position(path));
    set_normal_font(s.font(style_path + "/font"));
    set_active_font(s.font_or_null(style_path + "/active_font"));
    set_disabled_font(s.font_or_null(style_path + "/disabled_font"));
    set_normal_color(s.color(style_path + "/normal"));
    set_active_color(s.color(style_path + "/active"));
    set_disabled_color(s.color(style_path + "/disabled"));
    if (s.attribute_exist(style_path, scale_attribute))
        set_on_select_scale(s.float_value(style_path, scale_attribute));
    set_label(s.text(path + "/@label"));
}

void StringPushButton::set_label(const std::wstring& label)
{
    label_ = label;
    render();
}

void StringPushButton::set_normal_font(Zest::Font* font)
{
    normal_font_ = font;
    render();
}

void StringPushButton::set_active_font(Zest::Font* font)
{
    active_font_ = font;
    render();
}

void StringPushButton::set_disabled_font(Zest::Font* font)
{
    disabled_font_ = font;
    render();
}

void StringPushButton::set_normal_color(const Zest::Color& color)
{
    normal_color_ = color;
    render();
}

void StringPushButton::set_active_color(const Zest::Color& color)
{
    active_color_ = color;
    render();
}

void StringPushButton::set_disabled_color(const Zest::Color& color)
{
    disabled_color_ = color;
    render();
}

void StringPushButton::set_on_select_scale(float scale)
{
    selection_scale_ = scale;
    render();
}

// Rebuilds all state images from the present fields. Without a normal font there is nothing to
// measure with, so it returns and leaves images and size alone; this lets setters be called in any
// order.
void StringPushButton::render()
{
    if (!normal_font_)
        return;
    const int width = normal_font_->StringWidth(label_);
    const int height = normal_font_->GetHeight();
    // The baseline and the size always come from the normal font.
    const int baseline = normal_font_->GetAscent();
    images_.render(
        width, height,
        [&](Zest::Graphics& graphics, Zest::Font* font, const Zest::Color& color)
        { font->DrawString(&graphics, 0, baseline, label_, color, Zest::Rect(0, 0, 0, 0)); },
        normal_font_, active_font_, disabled_font_, normal_color_, active_color_, disabled_color_,
        selection_scale_);
    // The base class keeps bare pointers to images owned by images_, so all four are handed over
    // again after each render.
    set_state_image(state_normal, images_.normal.get());
    set_state_image(state_active, images_.active.get());
    set_state_image(state_selected, images_.selected.get());
    set_state_image(state_disabled, images_.disabled.get());
    set_dimensions({width, height});
    // The normal image becomes current even if another state was showing when the setter was
    // called.
    show(state_normal);
    mark_dirty();
}

} // namespace tavok::lumo
