#pragma once

#include "lumo/buttons/LabelImages.h"
#include "lumo/buttons/StateImagesButton.h"
#include "zest/graphics/Color.h"

#include <string>

namespace Zest
{
class Font;
} // namespace Zest

namespace tavok::lumo
{

// A push button showing a one-line label rendered in the skin's fonts and colours of the normal,
// active and disabled states; the button takes the label's size. It switches the application
// cursor itself.
class StringPushButton : public StateImagesButton
{
public:
    // Shows nothing until fonts and a label are set.
    explicit StringPushButton(Control* parent);
    // The looks of the skin node at the path.
    StringPushButton(Control* parent, const std::string& properties_path);
    // The position of the path, the looks of the style node and the path's "label" text.
    StringPushButton(Control* parent, const std::string& properties_path, const std::string& style_path);
    // As above, the label then taken from the label path's "label" text.
    StringPushButton(Control* parent, const std::string& properties_path, const std::string& style_path,
                     const std::string& label_path);
    ~StringPushButton() override;

    // Each setter renders the images again.
    void set_label(const std::wstring& label);
    const std::wstring& label() const { return label_; }
    void set_normal_font(Zest::Font* font);
    void set_active_font(Zest::Font* font);
    void set_disabled_font(Zest::Font* font);
    void set_normal_color(const Zest::Color& color);
    void set_active_color(const Zest::Color& color);
    void set_disabled_color(const Zest::Color& color);
    void set_on_select_scale(float scale);

private:
    void load_from_skin();
    void apply_style(const std::string& path, const std::string& style_path);
    void render();

    LabelImages images_;
    Zest::Font* normal_font_ = nullptr; // fonts not owned
    Zest::Font* active_font_ = nullptr;
    Zest::Font* disabled_font_ = nullptr;
    Zest::Color normal_color_{0, 0, 0, 255};
    Zest::Color active_color_{0, 0, 0, 255};
    Zest::Color disabled_color_{0, 0, 0, 255};
    float selection_scale_ = 0.95f;
    std::wstring label_;
};

} // namespace tavok::lumo
