#pragma once

#include <string>

namespace tavok::lumo
{

class StringButton;

// Turns the font names of a string button's style into the button's fonts.
class StringButtonFontLoader
{
public:
    explicit StringButtonFontLoader(StringButton* button) : button_(button) {}
    virtual ~StringButtonFontLoader() = default;

    virtual void load_normal_font(const std::string& name) const = 0;
    virtual void load_active_font(const std::string& name) const = 0;
    virtual void load_disabled_font(const std::string& name) const = 0;

protected:
    StringButton* button() const { return button_; }

private:
    StringButton* button_; // not owned
};

} // namespace tavok::lumo
