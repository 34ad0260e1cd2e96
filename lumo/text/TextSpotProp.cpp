/*
 * Shows a text of the skin in a TextSpot and lets it be edited in place through the visual editor.
 * The listener passes keys, characters and selection changes to TextSpotProp. While editing_ is
 * set, the skin's text itself holds a cursor mark at index cursor_, and clean_text gives the text
 * without it. Edits change the marked text and store it by write_back, which refreshes the spot
 * from the skin. Deselecting, changing the path and destruction take the mark out again, so it
 * does not stay in the skin's text.
 */
#include "lumo/text/TextSpotProp.h"

#include "lumo/editor/LumoVisualHoldersEventListener.h"
#include "lumo/editor/LumoVisualHoldersManager.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/properties/PropertySpotHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/UniversalFontLoader.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "zest/app/ZestAppBase.h"
#include "zest/util/StringUtil.h"

#include <algorithm>

namespace tavok::lumo
{
namespace
{

// Found by its index cursor_ and not by its value, so underscores in the text itself are left
// alone.
constexpr wchar_t cursor_mark = L'_';
const std::wstring line_break_escape = L"\\n";

enum Key : int
{
    key_backspace = 8,
    key_return = 13,
    key_end = 35,
    key_home = 36,
    key_left = 37,
    key_right = 39,
    key_delete = 46,
};

// -1 for a word that is no alignment.
int alignment_of(const std::string& value, const char* centre_word, const char* low, const char* high)
{
    if (value == low)
        return 0;
    if (value == centre_word)
        return 1;
    if (value == high)
        return 2;
    return -1;
}

// The bounds test comes first because compare throws for a start beyond the end. A lone backslash
// as the last character does not match.
bool escape_at(const std::wstring& text, int index)
{
    return index >= 0 && static_cast<size_t>(index) < text.size() &&
           text.compare(static_cast<size_t>(index), 2, line_break_escape) == 0;
}

// Only what a text of the skin file can hold: line breaks but no other control characters,
// and a Windows line end becomes one break.
std::wstring pastable(const std::wstring& text)
{
    std::wstring kept;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const wchar_t c = text[i];
        if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            continue;
        if (c == L'\r' || c == L'\n')
            kept += L'\n';
        else if (c == L'\t' || c >= 0x20)
            kept += c;
    }
    return kept;
}

std::string application_clipboard()
{
    // Without an application the text is empty, and a paste then changes nothing.
    return Zest::gApp ? Zest::gApp->GetClipboard() : std::string();
}

class TextSpotPropEventListener : public LumoVisualHoldersEventListener
{
public:
    TextSpotPropEventListener(RectanglePropertyHolderBase* holder, TextSpotProp& owner)
        : LumoVisualHoldersEventListener(holder), owner_(owner)
    {
    }
    void on_key_down(RectanglePropertyHolderBase*, int key) override
    {
        owner_.on_key_down(key, is_ctrl_pressed(), is_shift_pressed());
    }
    void on_char(RectanglePropertyHolderBase*, wchar_t c) override { owner_.on_char(c, is_ctrl_pressed()); }
    void on_selected(RectanglePropertyHolderBase*) override { owner_.on_selected(); }
    void on_deselected(RectanglePropertyHolderBase*) override { owner_.on_deselected(); }

private:
    // Not owned: the owner has to outlive the events sent here.
    TextSpotProp& owner_;
};

} // namespace

// Takes the text as it was before an edit. A new edit ends the chance to redo what was undone
// earlier.
void TextSpotProp::UndoRedo::push(const std::wstring& text)
{
    history_.push_back(text);
    redo_.clear();
}

// Callers test can_undo first, as there must be an entry to take. After typing b behind a,
// history_ holds "a"; undo("ab") returns "a" and keeps "ab" for redo.
std::wstring TextSpotProp::UndoRedo::undo(const std::wstring& current)
{
    std::wstring text = std::move(history_.back());
    history_.pop_back();
    redo_.push_back(current);
    return text;
}

std::wstring TextSpotProp::UndoRedo::redo(const std::wstring& current)
{
    std::wstring text = std::move(redo_.back());
    redo_.pop_back();
    history_.push_back(current);
    return text;
}

TextSpotProp::TextSpotProp(Control* parent, const std::string& properties_path, const std::string& text_path,
                           const std::string& manager_id)
    : TextSpotProp(parent, properties_path, nullptr, text_path, manager_id)
{
}

TextSpotProp::TextSpotProp(Control* parent, const std::string& properties_path,
                           std::shared_ptr<FontLoader> font_loader, const std::string& text_path,
                           const std::string& manager_id)
    : spot_(std::make_shared<TextSpot>()), font_loader_(std::move(font_loader)),
      spot_holder_(std::make_unique<PropertySpotHolder>(*spot_, parent, properties_path, false, manager_id)),
      properties_(std::make_unique<LumoPropertyHolder>(properties_path, lang_property_manager_id)),
      text_path_(text_path), history_(std::make_shared<UndoRedo>()), clipboard_(application_clipboard)
{
    bind_properties();
    refresh_text();
}

// The mark lies in the skin's text, which does not go away with this object.
TextSpotProp::~TextSpotProp()
{
    if (editing_)
        remove_mark();
}

void TextSpotProp::bind_properties()
{
    if (!font_loader_)
        font_loader_ = std::make_shared<UniversalFontLoader>();
    // The updaters capture plain pointers; the members spot_ and font_loader_ keep both objects
    // alive.
    TextSpot* spot = spot_.get();
    FontLoader* loader = font_loader_.get();
    properties_->get_value("font", "",
                           properties::make_property_updater<const std::string&>(
                               [spot, loader](const std::string& name)
                               {
                                   // A font that cannot be loaded leaves the spot's font as it is.
                                   if (Zest::Font* font = loader->load(name))
                                       spot->set_font(font);
                               }));
    properties_->get_color("color", Zest::Color(0, 0, 0, 255),
                           properties::make_property_updater<const Zest::Color&>(
                               [spot](const Zest::Color& color) { spot->set_color(color); }));
    spot_holder_->bind("rect_alignment_hor", "left",
                       [spot](const std::string& value)
                       {
                           // An unknown word gives -1 and leaves the alignment as it was.
                           if (const int alignment = alignment_of(value, "center", "left", "right");
                               alignment >= 0)
                               spot->set_line_alignment(alignment);
                       });
    spot_holder_->bind("rect_alignment_ver", "top",
                       [spot](const std::string& value)
                       {
                           if (const int alignment = alignment_of(value, "center", "top", "bottom");
                               alignment >= 0)
                               spot->set_vertical_alignment(alignment);
                       });
    // Without an editor no listener is added, and the text is just shown.
    if (LumoVisualHoldersManager* editor = LumoVisualHoldersManager::instance())
        editor->add_event_listener(spot_holder_.get(),
                                   std::make_shared<TextSpotPropEventListener>(spot_holder_.get(), *this));
}

void TextSpotProp::refresh_text()
{
    Skin* language_skin = skin();
    if (text_path_.empty() || !language_skin)
        return;
    // Creates a missing entry as empty, so that the read below finds one.
    if (!language_skin->xml_value_exist(text_path_))
        language_skin->set_text(text_path_, L"");
    // The spot replaces escapes in its own copy while the skin keeps them, so cursor_ counts
    // characters of the skin's text, not of the drawn one.
    spot_->set_text(language_skin->text(text_path_));
}

void TextSpotProp::set_text_path(const std::string& path)
{
    if (path == text_path_)
        return;
    // Has to happen while text_path_ still names the old text, or the mark would be taken from the
    // wrong one.
    if (editing_ && !text_path_.empty())
        remove_mark();
    text_path_ = path;
    refresh_text();
}

std::wstring TextSpotProp::skin_text() const
{
    const Skin* language_skin = skin();
    return language_skin && !text_path_.empty() ? language_skin->text(text_path_) : std::wstring();
}

void TextSpotProp::write_back(const std::wstring& text)
{
    if (Skin* language_skin = skin(); language_skin && !text_path_.empty())
        language_skin->set_text(text_path_, text);
    refresh_text();
}

// With the skin's text "ab_c" and cursor_ 2 this gives "abc". When not editing, the text comes
// back unchanged.
std::wstring TextSpotProp::clean_text() const
{
    std::wstring text = skin_text();
    if (editing_ && cursor_ >= 0 && cursor_ < static_cast<int>(text.size()))
        text.erase(static_cast<size_t>(cursor_), 1);
    return text;
}

void TextSpotProp::remove_mark()
{
    write_back(clean_text());
    // Cleared after clean_text, which drops the mark only while this is set.
    editing_ = false;
}

// cursor is an index into the text without the mark: moving "ab_c" to 1 gives "a_bc".
void TextSpotProp::move_mark(int cursor)
{
    std::wstring text = clean_text();
    cursor_ = std::clamp(cursor, 0, static_cast<int>(text.size()));
    text.insert(static_cast<size_t>(cursor_), 1, cursor_mark);
    write_back(text);
}

void TextSpotProp::insert_at_cursor(const std::wstring& inserted)
{
    std::wstring text = skin_text();
    // Stored without the mark, and before cursor_ moves, since clean_text finds the mark by it.
    history_->push(clean_text());
    cursor_ = std::min(cursor_, static_cast<int>(text.size()));
    text.insert(static_cast<size_t>(cursor_), inserted);
    // The insertion goes before the mark, which moves along: "x" into "ab_c" at 2 gives "abx_c"
    // with cursor_ 3.
    cursor_ += static_cast<int>(inserted.size());
    write_back(text);
}

void TextSpotProp::restore(const std::wstring& text)
{
    // The history keeps no cursor positions, so after an undo or a redo the mark stands at the
    // end.
    cursor_ = static_cast<int>(text.size());
    editing_ = true;
    write_back(text + cursor_mark);
}

void TextSpotProp::on_selected()
{
    // -1 means no cursor yet: the first selection puts it at the end of the text.
    if (cursor_ == -1 && !text_path_.empty())
        cursor_ = static_cast<int>(skin_text().size());
    // Returning while editing keeps a repeated selection from inserting a second mark.
    if (cursor_ < 0 || editing_)
        return;
    const std::wstring text = skin_text();
    // After a change of path the cursor still counts in the former text and may lie beyond the new
    // one.
    if (static_cast<int>(spot_->text().size()) < cursor_ || static_cast<int>(text.size()) < cursor_)
        cursor_ = static_cast<int>(text.size());
    editing_ = true;
    std::wstring marked = text;
    marked.insert(static_cast<size_t>(cursor_), 1, cursor_mark);
    write_back(marked);
}

void TextSpotProp::on_deselected()
{
    if (cursor_ < 0)
        return;
    if (editing_)
        remove_mark();
    cursor_ = -1;
}

void TextSpotProp::on_char(wchar_t c, bool ctrl_held)
{
    // Edits need the mark in the text: a new text path leaves the cursor without one.
    if (cursor_ < 0 || !editing_ || c == key_backspace || ctrl_held)
        return;
    // The keyboard sends Return and Escape as characters too: Return's line break is made by its
    // key, and no control character but the tab belongs in a text of the skin file (as in a paste).
    if (c < 0x20 && c != L'\t')
        return;
    insert_at_cursor(std::wstring(1, c));
}

void TextSpotProp::paste()
{
    const std::wstring text = pastable(Zest::StringToWString(clipboard_ ? clipboard_() : std::string()));
    // An empty paste leaves no step in the history.
    if (!text.empty())
        insert_at_cursor(text);
}

// The order of the tests matters: redo comes before the test that ignores other keys held with
// Shift, and undo comes before the test of editing_, because restore puts the mark back by itself.
// The keys below need the mark in the text.
void TextSpotProp::on_key_down(int key, bool ctrl_held, bool shift_held)
{
    const bool letter_v = key == 'V' || key == 'v';
    const bool letter_z = key == 'Z' || key == 'z';
    if (ctrl_held && letter_v)
    {
        if (cursor_ >= 0 && editing_)
            paste();
        return;
    }
    if (ctrl_held && shift_held && letter_z)
    {
        if (history_->can_redo())
            restore(history_->redo(clean_text()));
        return;
    }
    if (cursor_ < 0 || shift_held)
        return;
    if (ctrl_held && letter_z)
    {
        if (history_->can_undo())
            restore(history_->undo(clean_text()));
        return;
    }
    if (!editing_)
        return;
    std::wstring text = skin_text();
    const int length = static_cast<int>(text.size());
    switch (key)
    {
    case key_backspace:
        if (cursor_ > 0)
        {
            history_->push(clean_text());
            // An escape goes as one character: with a, backslash, n and the mark at 3, count is 2,
            // cursor_ becomes 1 and "a_" remains.
            const int count = cursor_ > 1 && escape_at(text, cursor_ - 2) ? 2 : 1;
            cursor_ -= count;
            text.erase(static_cast<size_t>(cursor_), static_cast<size_t>(count));
            write_back(text);
        }
        break;
    case key_home:
        move_mark(0);
        break;
    case key_end:
        // length includes the mark and so is one too many; move_mark clamps it to the end.
        move_mark(length);
        break;
    case key_delete:
        // The mark stands at cursor_, so the character to delete is the one after it, and there
        // must be one.
        if (cursor_ + 1 < length)
        {
            history_->push(clean_text());
            const int count = escape_at(text, cursor_ + 1) ? 2 : 1;
            text.erase(static_cast<size_t>(cursor_ + 1), static_cast<size_t>(count));
            write_back(text);
        }
        break;
    case key_left:
        if (cursor_ > 0)
        {
            const std::wstring clean = clean_text();
            // Steps over both characters of an escape, so that the mark does not split it.
            move_mark(cursor_ - (cursor_ > 1 && escape_at(clean, cursor_ - 2) ? 2 : 1));
        }
        break;
    case key_right:
        // Without the mark, the character to the right of the cursor is at cursor_ itself, hence
        // no + 1 in the escape test.
        if (cursor_ + 1 < length)
            move_mark(cursor_ + (escape_at(clean_text(), cursor_) ? 2 : 1));
        break;
    case key_return:
        // Inserts a real line break and not the two-character escape, so Backspace removes it as a
        // single character.
        insert_at_cursor(L"\n");
        break;
    default:
        break;
    }
}

} // namespace tavok::lumo
