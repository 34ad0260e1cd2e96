#pragma once

#include "zest/widget/Widget.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zest
{

class EditListener;
class Font;

// The one-line text input: a caret and a selection, horizontal scrolling, an optional password
// character, limits in characters and pixels, one step of undo, clipboard copy, cut and paste,
// double-click word selection; a listener may refuse keys, characters and whole texts.
class EditWidget : public Widget
{
public:
    EditWidget(int id, EditListener* listener);
    ~EditWidget() override;

    void MarkDirty() override;
    void Update() override;
    void Draw(Graphics* g) override;
    void Resize(int x, int y, int width, int height) override;
    bool WantsFocus() override { return true; }
    void GotFocus() override;
    void LostFocus() override;
    void KeyChar(wchar_t ch) override;
    void KeyDown(int key) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDownButton(int x, int y, int button, int clickCount) override;
    void MouseUpButton(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;

    // The editing engine: a key arrives with character 0, a character with key code 0.
    virtual void ProcessKey(int key, wchar_t ch);
    virtual void SelectWord();
    // Keeps copies of the font and of the width-check font, when given.
    virtual void SetFont(Font* font, Font* widthCheckFont = nullptr);
    // Selects the whole new text.
    virtual void SetText(const std::wstring& text, bool leftPosToZero = true);
    virtual bool IsPartOfWord(wchar_t ch);
    virtual int GetCharAt(int x, int y);
    virtual void FocusCursor(bool bigJump);

    // The text as shown: the text itself, or one password character per character.
    const std::wstring& GetDisplayString();
    bool HasSelection() const { return mHilitePos != -1 && mHilitePos != mCursorPos; }

    int32_t mId;
    std::wstring mString;
    std::wstring mPasswordDisplayString;
    std::unique_ptr<Font> mFont;
    std::vector<std::pair<std::unique_ptr<Font>, int32_t>> mWidthCheckList;
    EditListener* mEditListener;
    bool mShowingCursor = false;
    bool mDrawSelOverride = false;
    bool mHadDoubleClick = false;
    int32_t mCursorPos = 0;
    int32_t mHilitePos = -1;
    int32_t mBlinkAcc = 0;
    int32_t mBlinkDelay = 40;
    int32_t mLeftPos = 0;
    int32_t mMaxChars = -1;
    int32_t mMaxPixels = -1;
    wchar_t mPasswordChar = 0;
    std::wstring mUndoString;
    int32_t mUndoCursor = 0;
    int32_t mUndoHilitePos = 0;
    int32_t mLastModifyIdx = 0;

private:
    // The font, made on first use when none was set.
    Font& TextFont();
    // Width of the first count characters of the shown text.
    int PrefixWidth(int count);
    // Removes the selection, leaving the cursor at its start.
    void DeleteSelection();
    void EnforceMaxPixels();
    void CopySelection();
    // Replaces the selection by the clipboard's first line; false when the clipboard is empty.
    bool Paste();
    void TypeChar(wchar_t ch, bool& clearSelection, bool& changed);
    void PlaceTextCaret();
    bool KeyHeld(int key) const;
};

} // namespace Zest
