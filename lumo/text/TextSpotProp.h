#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zest
{
class Font;
} // namespace Zest

namespace tavok::lumo
{

class Control;
class LumoPropertyHolder;
class PropertySpotHolder;
class TextSpot;

// A text spot configured from the data files: the text from a path of the language skin, the
// rectangle, alignments, font and colour from properties. While the developer's visual editor
// runs, the skin text can be edited in place through the editor's keys.
class TextSpotProp
{
public:
    // Turns a "font" property value into a font; null when it names none.
    class FontLoader
    {
    public:
        virtual ~FontLoader() = default;
        virtual Zest::Font* load(const std::string& name) = 0;
    };

    // The edit history of the text; undo gives back the text before the latest edit, redo the
    // text that the latest undo replaced.
    class UndoRedo
    {
    public:
        // Before an edit: the text it changes. Empties the redo list.
        void push(const std::wstring& text);
        // The current text goes to the other list.
        std::wstring undo(const std::wstring& current);
        std::wstring redo(const std::wstring& current);
        bool can_undo() const { return !history_.empty(); }
        bool can_redo() const { return !redo_.empty(); }

    private:
        std::vector<std::wstring> history_;
        std::vector<std::wstring> redo_;
    };

    using ClipboardReader = std::function<std::string()>;

    TextSpotProp(Control* parent, const std::string& properties_path, const std::string& text_path,
                 const std::string& manager_id);
    TextSpotProp(Control* parent, const std::string& properties_path, std::shared_ptr<FontLoader> font_loader,
                 const std::string& text_path, const std::string& manager_id);
    TextSpotProp(const TextSpotProp&) = delete;
    TextSpotProp& operator=(const TextSpotProp&) = delete;
    // Takes the cursor mark out of the skin text.
    ~TextSpotProp();

    // Shows the skin text at the text path, creating it empty when the texts lack it.
    void refresh_text();
    void set_text_path(const std::string& path);
    const std::string& text_path() const { return text_path_; }

    TextSpot& spot() { return *spot_; }
    const std::shared_ptr<TextSpot>& spot_ptr() const { return spot_; }
    PropertySpotHolder& spot_holder() { return *spot_holder_; }

    // The editor's calls while its holder is selected (developer tools only).
    void on_selected();
    void on_deselected();
    void on_char(wchar_t c, bool ctrl_held);
    void on_key_down(int key, bool ctrl_held, bool shift_held);
    // Where Ctrl+V reads its text (UTF-8); the application's clipboard by default.
    void set_clipboard_reader(ClipboardReader reader) { clipboard_ = std::move(reader); }
    int cursor() const { return cursor_; }
    bool is_editing() const { return editing_; }

private:
    void bind_properties();
    std::wstring skin_text() const;
    void write_back(const std::wstring& text);
    // The skin text without the cursor mark.
    std::wstring clean_text() const;
    void remove_mark();
    void insert_at_cursor(const std::wstring& inserted);
    void restore(const std::wstring& text);
    void move_mark(int cursor);
    void paste();

    std::shared_ptr<TextSpot> spot_;
    std::shared_ptr<FontLoader> font_loader_;
    std::unique_ptr<PropertySpotHolder> spot_holder_;
    std::unique_ptr<LumoPropertyHolder> properties_;
    std::string text_path_;
    int cursor_ = -1;
    bool editing_ = false;
    std::shared_ptr<UndoRedo> history_;
    ClipboardReader clipboard_;
};

} // namespace tavok::lumo
