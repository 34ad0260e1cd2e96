#pragma once

#include "lumo/buttons/StateImagesButton.h"
#include "tavok/math/Vector2.h"
#include "zest/graphics/Color.h"

#include <memory>
#include <string>

namespace Zest
{
class Font;
} // namespace Zest

namespace tavok::lumo
{

class LumoPropertyHolder;
class RectanglePropertyHolder;
class StringButtonFontLoader;

// A button showing a text label rendered once per state into images, in the fonts and colours
// of a shared style property set, optionally over a background image and rotated; it takes the
// size of the label or of the background, whichever is larger. Its own property set places it;
// the visual editor can move it and edit its label text in place.
class StringButton : public StateImagesButton
{
public:
    // The style set named by style_name; an empty loader looks fonts up as skin resources.
    StringButton(Control* parent, const std::string& properties_path, const std::string& style_name,
                 std::shared_ptr<StringButtonFontLoader> font_loader);
    // The style named by the node's "button_style" value; the label from the text path.
    StringButton(Control* parent, const std::string& properties_path, const std::string& text_path);
    ~StringButton() override;

    // Lays out at once.
    void set_text(const std::wstring& text);
    // The same without replacing escapes: for a label that holds what a player typed.
    void set_plain_text(const std::wstring& text);
    const std::wstring& text() const;
    void set_text_path(const std::string& path);
    void refresh_text();
    // The font, colour and scale setters render again at the next draw or state change.
    void set_normal_font(Zest::Font* font);
    void set_active_font(Zest::Font* font);
    void set_disabled_font(Zest::Font* font);
    void set_normal_color(const Zest::Color& color);
    void set_active_color(const Zest::Color& color);
    void set_disabled_color(const Zest::Color& color);
    void set_on_select_scale(float scale);
    void relayout();
    // Later layouts no longer write the size into the "dimensions" property.
    void disable_size_property_update();

    const math::Vector2<int>& back_offset() const;
    const std::string& text_path() const { return text_path_; }
    bool is_editing() const { return editing_; }
    void set_editing(bool editing) { editing_ = editing; }
    int edit_cursor() const { return edit_cursor_; }
    void set_edit_cursor(int cursor) { edit_cursor_ = cursor; }
    // The button's own property set, shown to the visual editor.
    RectanglePropertyHolder& holder();

    void on_draw(Zest::Graphics* graphics) override;
    void on_selected() override;
    void on_deselected() override;
    void on_activated() override;
    void on_deactivated() override;

private:
    struct Impl;
    class Holder;
    void bind_settings(const std::string& style_name, std::shared_ptr<StringButtonFontLoader> font_loader);
    void layout_if_stale();
    void end_editing();

    std::unique_ptr<Impl> impl_;
    std::string text_path_;
    int edit_cursor_ = -1;
    bool editing_ = false;
    // After the state: their updaters write into it.
    std::unique_ptr<Holder> holder_;
    std::shared_ptr<LumoPropertyHolder> style_;
};

} // namespace tavok::lumo
