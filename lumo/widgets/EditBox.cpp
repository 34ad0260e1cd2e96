/*
 * Wraps the library's edit widget with skin settings, a background image and callbacks for changed
 * and entered text. Construction registers the box under its id, reads the skin and then joins the
 * parent container. Entered text and permission questions arrive through the registry's shared
 * listener, while changes are found by comparing the text at each Update.
 */
#include "lumo/widgets/EditBox.h"

#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "zest/graphics/Graphics.h"
#include "zest/widget/WidgetContainer.h"
#include "zest/widget/WidgetManager.h"

namespace tavok::lumo
{
namespace
{

// These values are the indexes passed to SetColor, so they must stay in step with the colour order
// of EditWidget.
enum ColorEntry
{
    background_entry = 0,
    border_entry = 1,
    text_entry = 2,
    hilite_entry = 3,
    hilite_text_entry = 4,
};

} // namespace

EditBoxRegistry& edit_box_registry()
{
    // Created on first use, so it is ready whenever the first box is constructed.
    static EditBoxRegistry registry;
    return registry;
}

EditBox::EditBox(Zest::WidgetContainer* parent, std::string properties_path, int id)
    : EditWidget(id, &edit_box_registry().listener()), path_(std::move(properties_path)),
      entry_(edit_box_registry(), id, this)
{
    // An empty path means no skin is read, and the box keeps the widget's own settings until the
    // setters are used.
    if (!path_.empty())
        read_skin();
    if (parent)
        parent->AddWidget(this);
}

EditBox::EditBox(Zest::WidgetContainer* parent, const std::string& properties_path)
    : EditBox(parent, properties_path, edit_box_registry().take_id())
{
}

EditBox::EditBox(Zest::WidgetContainer* parent)
    : EditBox(parent, std::string(), edit_box_registry().take_id())
{
}

EditBox::~EditBox()
{
    // The container may have let the box go already (a control that was destroyed first).
    if (mParent)
        mParent->RemoveWidget(this);
}

void EditBox::read_skin()
{
    Skin* look = skin();
    if (!look)
        return;
    const math::Point2<int> position = look->position(path_);
    const math::Dimensions2<int> size = look->dimensions(path_);
    Resize(position.x(), position.y(), size.width(), size.height());
    SetFont(look->font_or_null(path_ + "/font"));
    background_ = look->image_or_null(path_);

    const auto skin_color = [&](ColorEntry entry, const char* node)
    {
        const std::string path = path_ + node;
        // A colour missing from the skin leaves the entry as it was: transparent for background
        // and border, the widget's own for the text entries.
        if (look->attribute_exist(path, "color"))
            SetColor(entry, look->color(path));
    };
    const Zest::Color transparent(0, 0, 0, 0);
    SetColor(background_entry, transparent);
    SetColor(border_entry, transparent);
    // With a background image both entries stay transparent, so the widget's fill and border don't
    // cover the picture.
    if (!background_)
    {
        skin_color(background_entry, "/background");
        skin_color(border_entry, "/border");
    }
    skin_color(text_entry, "/text");
    skin_color(hilite_entry, "/hilite");
    skin_color(hilite_text_entry, "/hilite_text");
}

void EditBox::set_text(const std::wstring& text)
{
    // The change listener isn't called from here; the next Update sees the new text and reports
    // it, just as it does for typing.
    SetText(text, true);
}

void EditBox::set_max_chars(int count)
{
    // Only the limit is stored; text already in the box isn't shortened here.
    mMaxChars = count;
}

void EditBox::set_max_text_width(int pixels)
{
    mMaxPixels = pixels;
}

void EditBox::set_font(Zest::Font* font)
{
    SetFont(font);
}

void EditBox::set_focus()
{
    // Without a widget manager the request is dropped, not remembered for later.
    if (mWidgetManager)
        mWidgetManager->SetFocus(this);
}

void EditBox::set_change_listener(ChangeCallback callback)
{
    on_change_ = std::move(callback);
}

void EditBox::set_enter_listener(EnterCallback callback)
{
    on_enter_ = std::move(callback);
}

void EditBox::set_background_image(Zest::Image* image)
{
    background_ = image;
}

void EditBox::set_background_color(const Zest::Color& color)
{
    SetColor(background_entry, color);
}

void EditBox::set_border_color(const Zest::Color& color)
{
    SetColor(border_entry, color);
}

void EditBox::set_text_color(const Zest::Color& color)
{
    SetColor(text_entry, color);
}

void EditBox::set_hilite_color(const Zest::Color& color)
{
    SetColor(hilite_entry, color);
}

void EditBox::set_hilite_text_color(const Zest::Color& color)
{
    SetColor(hilite_text_entry, color);
}

void EditBox::Update()
{
    EditWidget::Update();
    // Several edits between two updates give one callback, and a text that went from "ab" to "abc"
    // and back gives none.
    if (mString == seen_text_)
        return;
    // Remembered first: a callback that changes the text again is told of that next update.
    seen_text_ = mString;
    if (on_change_)
    {
        // Calling a copy lets the callback replace the listener without destroying the function
        // that is running.
        const ChangeCallback callback = on_change_;
        callback();
    }
}

void EditBox::Draw(Zest::Graphics* g)
{
    // The image goes first so that the widget's text lands on top of it.
    if (background_)
        g->DrawImage(background_, 0, 0);
    EditWidget::Draw(g);
}

bool EditBox::allow_key(int)
{
    // EBListener asks this and the two checks below; they accept whatever a registered box is
    // given.
    return true;
}

bool EditBox::allow_char(wchar_t)
{
    return true;
}

bool EditBox::allow_text(const std::wstring&)
{
    return true;
}

void EditBox::text_entered(const std::wstring& text)
{
    if (on_enter_)
    {
        // Copied for the same reason as in Update: the callback may set another enter listener.
        const EnterCallback callback = on_enter_;
        callback(text);
    }
}

} // namespace tavok::lumo
