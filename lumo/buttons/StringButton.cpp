/*
 * Keeps a text label and its look in Impl, renders the label into one image per state, and hands
 * those images to the base class, which picks the one to draw. Property updaters and setters write
 * into Impl and mostly just clear laid_out; the next draw or state change then runs relayout,
 * while a new text lays out at once. The label may come from a skin text at text_path_. While the
 * visual editor edits it, a caret character is stored in that skin text itself, so leaving the
 * edit has to take it out again.
 */
#include "lumo/buttons/StringButton.h"

#include "lumo/buttons/LabelImages.h"
#include "lumo/buttons/StringButtonFontLoader.h"
#include "lumo/editor/LumoVisualHoldersEventListener.h"
#include "lumo/editor/LumoVisualHoldersManager.h"
#include "lumo/properties/RectanglePropertyHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/TextSpot.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <algorithm>

namespace tavok::lumo
{
namespace
{

// Width given to a label that must find its own size; the size the label reports after its layout
// is then used for the images.
constexpr int centred_label_width = 800;
// The caret is found by its index, edit_cursor, and not by searching for this character, so a
// label may hold underscores of its own.
constexpr wchar_t caret = L'_';
const char* const default_sound = "data/sounds/buttons/simple_button_%state%";

// Font names are resource ids of the skin.
class ResourceFontLoader : public StringButtonFontLoader
{
public:
    using StringButtonFontLoader::StringButtonFontLoader;
    void load_normal_font(const std::string& name) const override { button()->set_normal_font(find(name)); }
    void load_active_font(const std::string& name) const override { button()->set_active_font(find(name)); }
    void load_disabled_font(const std::string& name) const override
    {
        button()->set_disabled_font(find(name));
    }

private:
    static Zest::Font* find(const std::string& name)
    {
        // Without a skin, or for a name it does not know, the font is null. A null normal font
        // makes relayout stop early.
        const Skin* language_skin = skin();
        return language_skin ? language_skin->font_or_null(name) : nullptr;
    }
};

// Live editing of the label's skin text: a caret character marks the edit cursor in the text.
class StringButtonPropEventListener : public LumoVisualHoldersEventListener
{
public:
    StringButtonPropEventListener(RectanglePropertyHolderBase* holder, StringButton& button)
        : LumoVisualHoldersEventListener(holder), button_(button)
    {
    }

    // Starts or resumes an edit by putting the caret into the skin text. The first time the cursor
    // is still -1 and goes to the end: "Play" gives cursor 4 and "Play_". Later selections resume
    // at the remembered cursor.
    void on_selected(RectanglePropertyHolderBase*) override
    {
        if (button_.edit_cursor() == -1 && !button_.text_path().empty())
            button_.set_edit_cursor(static_cast<int>(read().size()));
        // A button without a text path still has cursor -1 here and cannot be edited. One already
        // being edited must not get a second caret.
        if (button_.edit_cursor() < 0 || button_.is_editing())
            return;
        std::wstring text = read();
        // The text may have become shorter since the last edit, and an insert past its end would
        // throw.
        button_.set_edit_cursor(std::min(button_.edit_cursor(), static_cast<int>(text.size())));
        text.insert(static_cast<size_t>(button_.edit_cursor()), 1, caret);
        button_.set_editing(true);
        write(text);
    }

    void on_deselected(RectanglePropertyHolderBase*) override
    {
        if (button_.edit_cursor() < 0 || !button_.is_editing())
            return;
        // Stores the text without its caret. The cursor keeps its value, so the next selection
        // goes on from the same place.
        write(without_caret());
        button_.set_editing(false);
    }

    void on_char(RectanglePropertyHolderBase*, wchar_t c) override
    {
        // Edits need the caret in the text: a new text path leaves the cursor without one.
        if (!editable() || c == 8 || c == 13 || c == 17 || (c >= 37 && c <= 40))
            return;
        insert(std::wstring(1, c));
    }

    void on_key_down(RectanglePropertyHolderBase*, int key) override
    {
        // A key acts only while the caret is in the text, and not while shift is held.
        if (!editable() || is_shift_pressed())
            return;
        const int cursor = button_.edit_cursor();
        switch (key)
        {
        // Erases the character before the caret: "Pla_y" with cursor 3 loses index 2 and becomes
        // "Pl_y" with cursor 2. At cursor 0 there is nothing before it.
        case 8:
            if (cursor > 0)
            {
                std::wstring text = read();
                text.erase(static_cast<size_t>(cursor - 1), 1);
                button_.set_edit_cursor(cursor - 1);
                write(text);
            }
            break;
        case 37:
            if (cursor > 0)
                move_caret(cursor - 1);
            break;
        case 39:
            // The label still contains the caret, so the last cursor position is one less than its
            // length: "Play_" has 5 characters and the cursor stops at 4.
            if (cursor < static_cast<int>(button_.text().size()) - 1)
                move_caret(cursor + 1);
            break;
        case 13:
            insert(L"\n");
            break;
        default:
            break;
        }
    }

private:
    // The caret itself occupies the index edit_cursor, so the cursor has to be strictly less than
    // the length. Without a skin the text reads as empty and nothing can be edited.
    bool editable() const
    {
        return button_.edit_cursor() >= 0 && button_.is_editing() &&
               button_.edit_cursor() < static_cast<int>(read().size());
    }
    std::wstring read() const { return skin() ? skin()->text(button_.text_path()) : std::wstring(); }
    // Saves the raw text in the skin and lets the button read it back from there, so the label
    // shows escapes replaced while the skin keeps them as written.
    void write(const std::wstring& text)
    {
        if (Skin* language_skin = skin())
            language_skin->set_text(button_.text_path(), text);
        button_.refresh_text();
    }
    // Needs the caret to be in the text at edit_cursor; a cursor beyond the end would make erase
    // throw.
    std::wstring without_caret() const
    {
        std::wstring text = read();
        text.erase(static_cast<size_t>(button_.edit_cursor()), 1);
        return text;
    }
    // Inserts at the caret's own index, which pushes the caret right: "a" put into "Pl_y" at
    // cursor 2 gives "Pla_y", and the cursor follows to 3.
    void insert(const std::wstring& inserted)
    {
        std::wstring text = read();
        text.insert(static_cast<size_t>(button_.edit_cursor()), inserted);
        button_.set_edit_cursor(button_.edit_cursor() + static_cast<int>(inserted.size()));
        write(text);
    }
    // The new cursor is an index into the text without its caret, so the end of the text is a
    // valid place. The old caret must be taken out first, since without_caret uses the cursor that
    // is replaced here.
    void move_caret(int cursor)
    {
        std::wstring text = without_caret();
        button_.set_edit_cursor(std::clamp(cursor, 0, static_cast<int>(text.size())));
        text.insert(static_cast<size_t>(button_.edit_cursor()), 1, caret);
        write(text);
    }

    StringButton& button_;
};

} // namespace

// The button's own property set; the editor frames the button where it is on the screen.
class StringButton::Holder : public RectanglePropertyHolder
{
public:
    Holder(StringButton& button, const std::string& path)
        : RectanglePropertyHolder(path, lang_property_manager_id), button_(button)
    {
    }
    math::Point2<int> screen_position() override { return button_.absolute_position(); }
    bool is_shown() override
    {
        return button_.is_visible() && Control::is_on_top_screen(&button_) && !button_.is_multi_instance();
    }

private:
    StringButton& button_;
};

// The look and its rendered result. Whatever changes the rendered images or the button's size
// clears laid_out; the offset and angle of the label are applied only while drawing.
struct StringButton::Impl
{
    // Owns the images to which the base class keeps bare pointers.
    LabelImages images;
    std::shared_ptr<Zest::Image> back_image; // from the skin's image cache
    math::Vector2<int> back_offset{0, 0};
    Zest::Font* normal_font = nullptr; // fonts not owned
    Zest::Font* active_font = nullptr;
    Zest::Font* disabled_font = nullptr;
    Zest::Color normal_color{255, 255, 255, 255};
    Zest::Color active_color{255, 255, 255, 255};
    Zest::Color disabled_color{255, 255, 255, 255};
    float selection_scale = 0.95f;
    TextSpot label;
    // The label gets only 1 or 0 for its alignment; relayout needs the word itself to choose the
    // layout width.
    std::string align;
    float angle = 0;
    bool laid_out = false;
    bool write_size_to_property = true;
    // Held here for as long as the button lives, because the style's updaters call it through a
    // bare pointer.
    std::shared_ptr<StringButtonFontLoader> font_loader;
};

StringButton::StringButton(Control* parent, const std::string& properties_path, const std::string& style_name,
                           std::shared_ptr<StringButtonFontLoader> font_loader)
    : StateImagesButton(parent, properties_path, false), impl_(std::make_unique<Impl>()),
      holder_(std::make_unique<Holder>(*this, properties_path))
{
    bind_settings(style_name, std::move(font_loader));
}

// The text path's label is applied after bind_settings, so it replaces one found under the node's
// own "@label".
StringButton::StringButton(Control* parent, const std::string& properties_path, const std::string& text_path)
    : StateImagesButton(parent, properties_path, false), impl_(std::make_unique<Impl>()),
      text_path_(text_path), holder_(std::make_unique<Holder>(*this, properties_path))
{
    Skin* language_skin = skin();
    bind_settings(language_skin ? language_skin->string_value(properties_path, "button_style")
                                : std::string(),
                  nullptr);
    if (!text_path_.empty())
        refresh_text();
}

StringButton::~StringButton()
{
    // A button destroyed in the middle of an edit would otherwise leave the caret in the skin's
    // text.
    end_editing();
}

// Connects the button to its own property set and then to the style set. Values reach the button
// through the updaters, so the results of most of these calls are not used. The label is read
// last, when the fonts and colours have been asked for.
void StringButton::bind_settings(const std::string& style_name,
                                 std::shared_ptr<StringButtonFontLoader> font_loader)
{
    using properties::make_property_updater;
    Impl& s = *impl_;
    s.font_loader = font_loader ? std::move(font_loader) : std::make_shared<ResourceFontLoader>(this);
    Holder& own = *holder_;
    // Read directly by on_draw, so a new offset needs no new images; the same holds for the angle
    // below.
    own.get_vector("back_offset", {0, 0},
                   make_property_updater<const math::Vector2<int>&>([this](const auto& offset)
                                                                    { impl_->back_offset = offset; }));
    own.get_value("align", "left",
                  make_property_updater<const std::string&>(
                      [this](const std::string& align)
                      {
                          // Every value other than "center" counts as 0 here, and in relayout as a
                          // label that is not centred.
                          impl_->label.set_block_alignment(align == "center" ? 1 : 0);
                          impl_->align = align;
                          impl_->laid_out = false;
                      }));
    own.get_value("back_image", "",
                  make_property_updater<const std::string&>(
                      [this](const std::string& path)
                      {
                          Skin* language_skin = skin();
                          impl_->back_image =
                              path.empty() || !language_skin ? nullptr : language_skin->get_image(path);
                          // The background takes part in the button's size, so the layout has to
                          // be done again.
                          impl_->laid_out = false;
                      }));
    own.get_float("angle", 0, make_property_updater<float>([this](float angle) { impl_->angle = angle; }));

    // A name given by the caller wins; otherwise the button's own "button_style" property names
    // the style.
    std::string style = style_name;
    if (style.empty())
        style = own.get_value("button_style", "");
    // Without a style set only the default sound is applied. The fonts stay null, and nothing is
    // rendered until a setter supplies a normal font.
    style_ = own.child_holder("button_style", style);
    if (style_)
    {
        LumoPropertyHolder& st = *style_;
        StringButtonFontLoader* loader = s.font_loader.get();
        st.get_value("sound_path", default_sound,
                     make_property_updater<const std::string&>([this](const std::string& path)
                                                               { set_sound_path(path); }));
        st.get_value("normal_font", "",
                     make_property_updater<const std::string&>([loader](const std::string& name)
                                                               { loader->load_normal_font(name); }));
        st.get_value("active_font", "",
                     make_property_updater<const std::string&>([loader](const std::string& name)
                                                               { loader->load_active_font(name); }));
        st.get_value("disabled_font", "",
                     make_property_updater<const std::string&>([loader](const std::string& name)
                                                               { loader->load_disabled_font(name); }));
        const Zest::Color white(255, 255, 255, 255);
        st.get_color(
            "normal_color", white,
            make_property_updater<const Zest::Color&>([this](const Zest::Color& c) { set_normal_color(c); }));
        st.get_color(
            "active_color", white,
            make_property_updater<const Zest::Color&>([this](const Zest::Color& c) { set_active_color(c); }));
        st.get_color("disabled_color", white,
                     make_property_updater<const Zest::Color&>([this](const Zest::Color& c)
                                                               { set_disabled_color(c); }));
        st.get_float("on_select_scale", 0.95f,
                     make_property_updater<float>([this](float scale) { set_on_select_scale(scale); }));
    }
    else
        set_sound_path(default_sound);

    // The label is optional in the skin: if the node has none, the text is left alone and no
    // layout is run for it.
    const std::string label_path = properties_path() + "/@label";
    if (Skin* language_skin = skin(); language_skin && language_skin->xml_value_exist(label_path))
        set_text(language_skin->text(label_path));
    // Live editing exists only when there is an editor instance.
    if (LumoVisualHoldersManager* editor = LumoVisualHoldersManager::instance())
        editor->add_event_listener(holder_.get(),
                                   std::make_shared<StringButtonPropEventListener>(holder_.get(), *this));
}

void StringButton::set_text(const std::wstring& text)
{
    set_plain_text(replace_text_escapes(text));
}

void StringButton::set_plain_text(const std::wstring& text)
{
    // Compared before the label takes the new text, since afterwards the two would be equal.
    const bool changed = impl_->label.text() != text;
    impl_->label.set_plain_text(text);
    impl_->laid_out = false;
    relayout();
    // A still screen is drawn again only where marked: a new label (a blinking one too) shows at once.
    if (changed)
        mark_dirty();
}

const std::wstring& StringButton::text() const
{
    return impl_->label.text();
}

// Takes the caret out of the skin text when the button itself ends the edit, because its path
// changes or it is destroyed. Does nothing when no edit is running.
void StringButton::end_editing()
{
    if (!editing_ || text_path_.empty() || edit_cursor_ < 0)
        return;
    if (Skin* language_skin = skin())
    {
        std::wstring text = language_skin->text(text_path_);
        // The stored text may have been changed or shortened meanwhile; erasing beyond its end
        // would throw.
        if (edit_cursor_ < static_cast<int>(text.size()))
            text.erase(static_cast<size_t>(edit_cursor_), 1);
        language_skin->set_text(text_path_, text);
    }
    refresh_text();
    editing_ = false;
}

void StringButton::set_text_path(const std::string& path)
{
    // Has to run while text_path_ is still the old path, as that is the text holding the caret.
    end_editing();
    text_path_ = path;
    refresh_text();
}

// With no skin or an empty path the present label stays, so a text set by set_text is not lost.
void StringButton::refresh_text()
{
    if (Skin* language_skin = skin(); language_skin && !text_path_.empty())
        set_text(language_skin->text(text_path_));
}

void StringButton::set_normal_font(Zest::Font* font)
{
    impl_->normal_font = font;
    impl_->laid_out = false;
}

void StringButton::set_active_font(Zest::Font* font)
{
    impl_->active_font = font;
    impl_->laid_out = false;
}

void StringButton::set_disabled_font(Zest::Font* font)
{
    impl_->disabled_font = font;
    impl_->laid_out = false;
}

void StringButton::set_normal_color(const Zest::Color& color)
{
    impl_->normal_color = color;
    impl_->laid_out = false;
}

void StringButton::set_active_color(const Zest::Color& color)
{
    impl_->active_color = color;
    impl_->laid_out = false;
}

void StringButton::set_disabled_color(const Zest::Color& color)
{
    impl_->disabled_color = color;
    impl_->laid_out = false;
}

void StringButton::set_on_select_scale(float scale)
{
    impl_->selection_scale = scale;
    impl_->laid_out = false;
}

void StringButton::disable_size_property_update()
{
    impl_->write_size_to_property = false;
}

const math::Vector2<int>& StringButton::back_offset() const
{
    return impl_->back_offset;
}

RectanglePropertyHolder& StringButton::holder()
{
    return *holder_;
}

// The state hooks call this before the base class acts. Relayout ends by showing the normal image,
// so a stale layout left to the next draw would replace the image the hook has just chosen.
void StringButton::layout_if_stale()
{
    if (!impl_->laid_out)
        relayout();
}

// Measures the label in the normal font, renders the state images at that size and resizes the
// button to hold them. A label that is not centred is laid out in the button's present dimensions
// if it has a width. Whatever state was shown before, the normal image is current afterwards.
void StringButton::relayout()
{
    Impl& s = *impl_;
    // Set before the early returns, so a button with no font or an empty label is not laid out
    // again at each draw. The setters clear it when something changes.
    s.laid_out = true;
    // Images of an earlier layout stay in use here, as they have not been cleared yet.
    if (!s.normal_font)
        return;
    TextSpot& label = s.label;
    label.set_font(s.normal_font);
    // A button that has no width yet takes its label's, as a centred one does: else its label
    // would be laid out in nothing and never show.
    if (s.align == "center" || dimensions().width() <= 0)
    {
        label.set_dimensions({centred_label_width, label.dimensions().height()});
        label.relayout();
    }
    else
        label.set_dimensions(dimensions());
    const math::Dimensions2<int> size = label.dimensions();
    // The base class still points to the images cleared here. Its pointers are set to null and the
    // null image is made current before the next return, or a later draw would use freed images.
    s.images.clear();
    for (int state = state_normal; state <= state_disabled; ++state)
        set_state_image(static_cast<State>(state), nullptr);
    show(state_normal);
    // An empty label leaves the button without images, so it draws nothing, and its dimensions
    // stay as they were.
    if (size.width() <= 0 || size.height() <= 0)
        return;
    s.images.render(
        size.width(), size.height(),
        [&label](Zest::Graphics& graphics, Zest::Font* font, const Zest::Color& color)
        {
            label.set_font(font);
            label.set_color(color);
            label.draw(&graphics);
        },
        s.normal_font, s.active_font, s.disabled_font, s.normal_color, s.active_color, s.disabled_color,
        s.selection_scale);
    // The drawing callback leaves the label with the font it used last; measuring and later
    // layouts expect the normal one.
    label.set_font(s.normal_font);
    set_state_image(state_normal, s.images.normal.get());
    set_state_image(state_active, s.images.active.get());
    set_state_image(state_selected, s.images.selected.get());
    set_state_image(state_disabled, s.images.disabled.get());
    // The earlier call made a null image current, so the new one must be chosen again.
    show(state_normal);
    // Width and height are compared separately: a label of 120 by 30 on a background of 100 by 40
    // gives a button of 120 by 40.
    math::Dimensions2<int> button_size = size;
    if (const Zest::Image* back = s.back_image.get())
        button_size = {std::max(size.width(), back->GetWidth()), std::max(size.height(), back->GetHeight())};
    set_dimensions(button_size);
    if (s.write_size_to_property)
        holder_->set_dimensions(button_size);
}

void StringButton::on_draw(Zest::Graphics* graphics)
{
    layout_if_stale();
    Zest::Image* image = shown_image();
    // With no label image the background is not drawn either.
    if (!image)
        return;
    const Impl& s = *impl_;
    // The background always sits at the button's origin; back_offset moves only the label over it.
    if (s.back_image)
        graphics->DrawImage(s.back_image.get(), 0, 0);
    const int x = s.back_offset.x();
    const int y = s.back_offset.y();
    if (s.angle == 0)
        graphics->DrawImage(image, x, y);
    else
        graphics->DrawImageRotated(image, x, y, s.angle, x, y);
}

void StringButton::on_selected()
{
    layout_if_stale();
    StateImagesButton::on_selected();
}

void StringButton::on_deselected()
{
    layout_if_stale();
    StateImagesButton::on_deselected();
}

void StringButton::on_activated()
{
    layout_if_stale();
    StateImagesButton::on_activated();
}

void StringButton::on_deactivated()
{
    layout_if_stale();
    StateImagesButton::on_deactivated();
}

} // namespace tavok::lumo
