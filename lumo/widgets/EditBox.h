#pragma once

#include "lumo/widgets/EBListener.h"
#include "lumo/widgets/WidgetRegistry.h"
#include "zest/widget/EditWidget.h"

#include <functional>
#include <string>

namespace Zest
{
class Color;
class Font;
class Image;
class WidgetContainer;
} // namespace Zest

namespace tavok::lumo
{

class EditBox;
using EditBoxRegistry = WidgetRegistry<EditBox, impl::EBListener>;
// Every live edit box by id; made on first use, gone at exit.
EditBoxRegistry& edit_box_registry();

// A one-line wide-text input, the framework's edit widget set up from the skin: it lives in the
// container it is given from construction to destruction and tells of every change to its text
// once per update.
class EditBox : public Zest::EditWidget
{
public:
    using ChangeCallback = std::function<void()>;
    using EnterCallback = std::function<void(const std::wstring& text)>;

    // Placed, sized, coloured and given a font and a background from the skin node of the path,
    // then added to the parent (which may be null).
    EditBox(Zest::WidgetContainer* parent, const std::string& properties_path);
    explicit EditBox(Zest::WidgetContainer* parent);
    ~EditBox() override;

    const std::wstring& text() const { return mString; }
    // The caret goes to the end, the view to the start.
    void set_text(const std::wstring& text);
    // -1 for no limit.
    void set_max_chars(int count);
    // Pixels of text in the box's font; -1 for no limit.
    void set_max_text_width(int pixels);
    // The box draws with a copy of the font; null for the framework's default font.
    void set_font(Zest::Font* font);
    void set_focus();
    void set_change_listener(ChangeCallback callback);
    // Told the text when the player presses Enter.
    void set_enter_listener(EnterCallback callback);
    // Drawn under the text; not owned.
    void set_background_image(Zest::Image* image);
    void set_background_color(const Zest::Color& color);
    void set_border_color(const Zest::Color& color);
    void set_text_color(const Zest::Color& color);
    void set_hilite_color(const Zest::Color& color);
    void set_hilite_text_color(const Zest::Color& color);

    void Update() override;
    void Draw(Zest::Graphics* g) override;

    // Asked before a key, a typed character or a new text is taken; all allowed here.
    virtual bool allow_key(int key);
    virtual bool allow_char(wchar_t ch);
    virtual bool allow_text(const std::wstring& text);

private:
    friend class impl::EBListener;

    EditBox(Zest::WidgetContainer* parent, std::string properties_path, int id);
    void read_skin();
    void text_entered(const std::wstring& text);

    std::string path_;
    Zest::Image* background_ = nullptr; // not owned
    EnterCallback on_enter_;
    ChangeCallback on_change_;
    std::wstring seen_text_;
    EditBoxRegistry::Entry entry_;
};

} // namespace tavok::lumo
