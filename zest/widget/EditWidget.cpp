/*
 * Runs a single-line text field as one editing routine with two inputs: KeyDown hands ProcessKey a
 * key code, KeyChar a character. That routine edits mString, applies the length limits, clamps and
 * scrolls to the caret, then lets the listener veto the result. The selection lies between two
 * text indexes, mCursorPos and mHilitePos, where -1 in the latter means no anchor; the mouse
 * methods move the same pair. Measuring and drawing use the shown text, so its length has to equal
 * that of mString. Editing calls the listener without a null check, so it needs one.
 */
#include "zest/widget/EditWidget.h"

#include "platform/text/TextEncoding.h"
#include "zest/font/Font.h"
#include "zest/font/SysFont.h"
#include "zest/graphics/Graphics.h"
#include "zest/util/StringUtil.h"
#include "zest/widget/EditListener.h"
#include "zest/widget/WidgetHostOf.h"

#include <algorithm>

namespace Zest
{
namespace
{

// The row number is the index that Draw and MarkDirty pass to GetColor, so the order of the rows
// matters.
constexpr int kEditColors[][3] = {
    {255, 255, 255}, // background
    {0, 0, 0},       // outline
    {0, 0, 0},       // text
    {0, 0, 0},       // caret and selection background
    {255, 255, 255}, // text on the caret and the selection
};

// Windows virtual-key codes; KeyHeld also uses them as indexes into the manager's key table.
enum Key : int
{
    Key_Back = 8,
    Key_Return = 13,
    Key_Shift = 16,
    Key_Control = 17,
    Key_End = 35,
    Key_Home = 36,
    Key_Left = 37,
    Key_Right = 39,
    Key_Delete = 46,
};

// Ctrl with a letter arrives as the letter's place in the alphabet: C is 3, V is 22, X is 24 and Z
// is 26.
enum ControlChar : wchar_t
{
    Char_Copy = 3,
    Char_Paste = 22,
    Char_Cut = 24,
    Char_Undo = 26,
};

// The desktop's UTF-8 clipboard text as the UTF-16 units that typed text arrives in.
std::wstring WidenClipboard(const std::string& utf8)
{
    const std::u16string units = platform::utf8_to_utf16(utf8);
    // Units are copied one for one, so a character outside the basic plane stays a surrogate pair.
    return std::wstring(units.begin(), units.end());
}

} // namespace

EditWidget::EditWidget(int id, EditListener* listener) : mId(id), mEditListener(listener)
{
    // The count has to match the rows of kEditColors.
    SetColorsRgb(kEditColors, 5);
}

// Defined here because the header only declares Font, and destroying the unique_ptr members needs
// the complete type.
EditWidget::~EditWidget() = default;

Font& EditWidget::TextFont()
{
    if (!mFont)
        mFont = std::make_unique<SysFont>("Arial Unicode MS", 10);
    return *mFont;
}

// The caller keeps its fonts, since the widget owns clones. A null font drops the current one, and
// TextFont makes the default at the next use.
void EditWidget::SetFont(Font* font, Font* widthCheckFont)
{
    mFont.reset(font ? font->Clone() : nullptr);
    mWidthCheckList.clear();
    // The width -1 stands for no limit of its own; EnforceMaxPixels then falls back to mMaxPixels.
    if (widthCheckFont)
        mWidthCheckList.emplace_back(std::unique_ptr<Font>(widthCheckFont->Clone()), -1);
}

// Puts the anchor at 0 and the cursor at the end. An empty text gives 0 for both, which
// HasSelection reports as no selection. Neither the limits nor the listener are consulted here.
void EditWidget::SetText(const std::wstring& text, bool leftPosToZero)
{
    mString = text;
    mCursorPos = static_cast<int>(mString.size());
    mHilitePos = 0;
    // With true the view shows the start of the text even though the cursor stands at its end.
    if (leftPosToZero)
        mLeftPos = 0;
    else
        FocusCursor(true);
    MarkDirty();
}

const std::wstring& EditWidget::GetDisplayString()
{
    if (mPasswordChar == 0)
        return mString;
    // Each position holds the same character, so the masked text is rebuilt only when the length
    // differs.
    if (mPasswordDisplayString.size() != mString.size())
        mPasswordDisplayString.assign(mString.size(), mPasswordChar);
    return mPasswordDisplayString;
}

bool EditWidget::IsPartOfWord(wchar_t ch)
{
    // The last range is the Cyrillic letters from U+0410 to U+044F.
    return (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z') || (ch >= L'0' && ch <= L'9') ||
           ch == L'_' || (ch >= 0x0410 && ch <= 0x044F);
}

// Clamping lets callers pass a cursor that is briefly -1 or past the end, as ProcessKey does
// before its own clamp.
int EditWidget::PrefixWidth(int count)
{
    const std::wstring& shown = GetDisplayString();
    count = std::clamp(count, 0, static_cast<int>(shown.size()));
    return TextFont().StringWidth(shown.substr(0, static_cast<size_t>(count)));
}

bool EditWidget::KeyHeld(int key) const
{
    // Without a manager no key counts as held.
    return mWidgetManager && mWidgetManager->mKeyDown[static_cast<size_t>(key)];
}

void EditWidget::MarkDirty()
{
    // An opaque background covers whatever lies behind, so marking the widget is enough; otherwise
    // its area is marked.
    if (GetColor(0).GetAlpha() == 255)
        Widget::MarkDirty();
    else
        MarkAreaDirty();
}

void EditWidget::KeyDown(int key)
{
    // Letters other than Z come as characters.
    if ((key < 65 || key >= 90) && mEditListener->AllowKey(mId, key))
        ProcessKey(key, 0);
    // The base class gets the key even when the listener refused it.
    Widget::KeyDown(key);
}

void EditWidget::KeyChar(wchar_t ch)
{
    ProcessKey(0, ch);
}

// Needs a real selection, because an anchor of -1 would become a huge erase position. With the
// cursor at 2 and the anchor at 5, three characters go and the cursor stays at 2.
void EditWidget::DeleteSelection()
{
    const int start = std::min(mCursorPos, mHilitePos);
    const int end = std::max(mCursorPos, mHilitePos);
    mString.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
    mCursorPos = start;
    mHilitePos = -1;
}

void EditWidget::CopySelection()
{
    const int start = std::min(mCursorPos, mHilitePos);
    const int end = std::max(mCursorPos, mHilitePos);
    // Taken from the shown text, so a password field puts only its password characters on the
    // clipboard.
    const std::wstring part =
        GetDisplayString().substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
    if (WidgetHost* host = HostOf(*this))
        host->CopyToClipboard(WStringToString(part));
}

bool EditWidget::Paste()
{
    WidgetHost* host = HostOf(*this);
    std::wstring clip = host ? WidenClipboard(host->GetClipboard()) : std::wstring();
    // Without a line break the search gives npos, and substr then keeps the whole text.
    clip = clip.substr(0, clip.find_first_of(L"\r\n"));
    std::wstring insert;
    // Pasted characters pass the same tests as typed ones: no control characters, a width in the
    // font, and the listener's consent.
    for (const wchar_t ch : clip)
        if (ch >= 32 && TextFont().StringWidth(std::wstring(1, ch)) != 0 && mEditListener->AllowChar(mId, ch))
            insert += ch;
    // An empty first line leaves the text unchanged and records no undo step.
    if (clip.empty())
        return false;
    if (HasSelection())
        DeleteSelection();
    mString.insert(static_cast<size_t>(mCursorPos), insert);
    mCursorPos += static_cast<int>(insert.size());
    mHilitePos = -1;
    return true;
}

void EditWidget::TypeChar(wchar_t ch, bool& clearSelection, bool& changed)
{
    // Control characters (a key's own character, as Backspace and Enter give) never enter the text.
    if (ch < 32 || TextFont().StringWidth(std::wstring(1, ch)) < 1 || !mEditListener->AllowChar(mId, ch))
    {
        // Keeps the selection when the character is refused. Otherwise the character that follows
        // a key such as Backspace would clear it.
        clearSelection = false;
        return;
    }
    if (!HasSelection())
    {
        mString.insert(static_cast<size_t>(mCursorPos), 1, ch);
        // Joins consecutive typing into one undo step. Typing at 5 stores 5; the next character
        // goes in at 6, which equals 5 + 1, so no new step starts. Typing elsewhere gives true.
        changed = mCursorPos != mLastModifyIdx + 1;
        mLastModifyIdx = mCursorPos;
        mHilitePos = -1;
    }
    else
    {
        DeleteSelection();
        mString.insert(static_cast<size_t>(mCursorPos), 1, ch);
        changed = true;
    }
    ++mCursorPos;
    // Scrolls by single characters first, so the big jump at the end of ProcessKey usually finds
    // the cursor in view already.
    FocusCursor(false);
}

// Edits first and validates afterwards: the switch may leave the cursor out of range or the text
// too long, and the steps below it repair both before the listener judges the text.
void EditWidget::ProcessKey(int key, wchar_t ch)
{
    // Modifiers alone must not reach the code below, which would clear the selection.
    if (key == Key_Shift || key == Key_Control)
        return;
    const bool shift = KeyHeld(Key_Shift);
    const bool control = KeyHeld(Key_Control);
    bool clearSelection = !shift;
    // The first shifted key pins the anchor where the cursor stands, so a following move stretches
    // the selection from there. If nothing moves, the anchor is dropped again near the end.
    if (shift && mHilitePos == -1)
        mHilitePos = mCursorPos;
    // This state serves both the rollback after a veto and the undo step.
    const std::wstring oldString = mString;
    const int oldCursor = mCursorPos;
    const int oldHilite = mHilitePos;
    bool changed = false;
    // Tests the shown text, so with a mask such as '*' Ctrl with an arrow runs to the end of the
    // field and reveals no word boundaries.
    const auto isWord = [this](int index)
    { return IsPartOfWord(GetDisplayString()[static_cast<size_t>(index)]); };
    const int length = static_cast<int>(mString.size());

    switch (ch)
    {
    case Char_Copy:
    case Char_Cut:
        if (HasSelection())
        {
            CopySelection();
            if (ch == Char_Cut)
            {
                DeleteSelection();
                changed = true;
            }
        }
        // Copying leaves the selection in place.
        if (ch == Char_Copy)
            clearSelection = false;
        break;
    case Char_Paste:
        changed = Paste();
        break;
    case Char_Undo:
        // Swapping instead of copying makes a second Ctrl+Z redo what the first one undid.
        std::swap(mString, mUndoString);
        std::swap(mCursorPos, mUndoCursor);
        std::swap(mHilitePos, mUndoHilitePos);
        mLastModifyIdx = -1;
        // The anchor just swapped in may belong to a selection, which has to survive the cleanup
        // below.
        clearSelection = false;
        break;
    default:
        switch (key)
        {
        case Key_Back:
            if (mString.empty())
                break;
            if (HasSelection())
            {
                DeleteSelection();
                changed = true;
                break;
            }
            if (mCursorPos > 0)
                mString.erase(static_cast<size_t>(mCursorPos - 1), 1);
            // At position 0 this gives -1, which the clamp below turns back into 0.
            --mCursorPos;
            mHilitePos = -1;
            // Repeated Backspace forms one undo step: from cursor 5 it moves to 4 and stores 3,
            // and the next press arrives at exactly 3.
            changed = mCursorPos != mLastModifyIdx;
            mLastModifyIdx = mCursorPos - 1;
            break;
        case Key_Return:
            mEditListener->OnEditText(mId, mString);
            break;
        case Key_End:
            mCursorPos = length;
            break;
        case Key_Home:
            mCursorPos = 0;
            break;
        case Key_Left:
            if (control)
            {
                // First over the gap before the cursor, then over the word, which ends at the
                // word's start.
                while (mCursorPos > 0 && !isWord(mCursorPos - 1))
                    --mCursorPos;
                while (mCursorPos > 0 && isWord(mCursorPos - 1))
                    --mCursorPos;
            }
            else if (!shift && mHilitePos != -1)
                mCursorPos = std::min(mCursorPos, mHilitePos);
            else
                --mCursorPos;
            break;
        case Key_Right:
            if (control)
            {
                // Over the rest of this word and the gap after it, stopping one short: the step
                // below lands on the next word's start.
                while (mCursorPos < length - 1 && isWord(mCursorPos + 1))
                    ++mCursorPos;
                // In "ab cd" from 0, the first loop stops at 1, this one at 2, and the step below
                // reaches 3, the start of "cd".
                while (mCursorPos < length - 1 && !isWord(mCursorPos + 1))
                    ++mCursorPos;
            }
            if (shift || mHilitePos == -1)
                ++mCursorPos;
            else
                mCursorPos = std::max(mCursorPos, mHilitePos);
            break;
        case Key_Delete:
            if (mString.empty())
                break;
            if (HasSelection())
            {
                DeleteSelection();
                changed = true;
                break;
            }
            if (mCursorPos < length)
                mString.erase(static_cast<size_t>(mCursorPos), 1);
            // The cursor stays put while deleting forward, so repeated presses at one place share
            // an undo step.
            changed = mCursorPos != mLastModifyIdx;
            mLastModifyIdx = mCursorPos;
            break;
        default:
            TypeChar(ch, clearSelection, changed);
            break;
        }
        break;
    }

    // Cuts from the end, wherever the insertion was made. -1 means no limit, and any other
    // negative value empties the text.
    if (mMaxChars != -1 && static_cast<int>(mString.size()) > mMaxChars)
        mString.resize(static_cast<size_t>(std::max(mMaxChars, 0)));
    EnforceMaxPixels();
    // Has to follow both trims, since they can leave the cursor beyond the end.
    mCursorPos = std::clamp(mCursorPos, 0, static_cast<int>(mString.size()));
    if (mCursorPos != oldCursor)
    {
        // A moved caret restarts its blink in the visible phase, so it can be followed while
        // moving.
        mBlinkAcc = 0;
        mShowingCursor = true;
    }
    FocusCursor(true);
    if (clearSelection || mHilitePos == mCursorPos)
        mHilitePos = -1;
    // Asked for each key that gets this far, including plain cursor moves. Enter has already been
    // reported by then.
    if (!mEditListener->AllowText(mId, mString))
    {
        mString = oldString;
        mCursorPos = oldCursor;
        mHilitePos = oldHilite;
    }
    else if (changed)
    {
        mUndoString = oldString;
        mUndoCursor = oldCursor;
        mUndoHilitePos = oldHilite;
    }
    MarkDirty();
}

// Drops characters from the end until the text fits. With width-check fonts listed, the text must
// fit each of them, and the display font is not measured.
void EditWidget::EnforceMaxPixels()
{
    const auto trim = [this](Font& font, int limit)
    {
        while (!mString.empty() && font.StringWidth(mString) > limit)
            mString.pop_back();
    };
    if (mWidthCheckList.empty())
    {
        if (mMaxPixels > 0)
            trim(TextFont(), mMaxPixels);
        return;
    }
    for (const auto& [font, width] : mWidthCheckList)
    {
        const int limit = width > 0 ? width : mMaxPixels;
        if (limit > 0)
            trim(*font, limit);
    }
}

// Moves mLeftPos, the index of the first visible character, until the cursor is in view. With the
// cursor at 3, the view at 20 and steps of 10, it goes to 10 and then 0.
void EditWidget::FocusCursor(bool bigJump)
{
    const int step = bigJump ? 10 : 1;
    while (mCursorPos < mLeftPos)
    {
        mLeftPos = std::max(0, mLeftPos - step);
        MarkDirty();
    }
    if (!mFont)
        return;
    const int last = static_cast<int>(GetDisplayString().size()) - 1;
    // The 8 pixels are the margins of 4 on each side that Draw leaves; a width under 9 has no room
    // for text.
    while (mWidth >= 9 && PrefixWidth(mCursorPos) - PrefixWidth(mLeftPos) >= mWidth - 8)
    {
        const int next = std::min(mLeftPos + step, last);
        // Ends the loop once the last character is leftmost and the view cannot advance further.
        if (next <= mLeftPos)
            break;
        mLeftPos = next;
        MarkDirty();
    }
}

// Finds the gap between characters nearest to x, measuring from the first visible character.
int EditWidget::GetCharAt(int x, int)
{
    const std::wstring& shown = GetDisplayString();
    Font& font = TextFont();
    int result = 0;
    int before = 0;
    for (size_t i = static_cast<size_t>(std::max(mLeftPos, 0)); i < shown.size(); ++i)
    {
        const int through = font.StringWidth(
            shown.substr(static_cast<size_t>(mLeftPos), i + 1 - static_cast<size_t>(mLeftPos)));
        // The boundary is the middle of the character, shifted for the left margin. For a first
        // character 10 pixels wide it is 5 + 5, so x = 9 stays before it and x = 10 goes behind
        // it.
        if (x >= (before + through) / 2 + 5)
            result = static_cast<int>(i) + 1;
        before = through;
    }
    return result;
}

// Puts the anchor at the word's start and the cursor behind its end: in "ab cd" with the cursor at
// 4 they become 3 and 5. A cursor at the end of the text selects nothing.
void EditWidget::SelectWord()
{
    const std::wstring& shown = GetDisplayString();
    const int length = static_cast<int>(shown.size());
    if (mCursorPos >= length)
        return;
    mHilitePos = mCursorPos;
    while (mHilitePos > 0 && IsPartOfWord(shown[static_cast<size_t>(mHilitePos - 1)]))
        --mHilitePos;
    while (mCursorPos < length - 1 && IsPartOfWord(shown[static_cast<size_t>(mCursorPos + 1)]))
        ++mCursorPos;
    ++mCursorPos;
}

void EditWidget::MouseDownButton(int x, int y, int, int clickCount)
{
    mHilitePos = -1;
    mCursorPos = GetCharAt(x, y);
    if (clickCount > 1)
    {
        mHadDoubleClick = true;
        SelectWord();
    }
    MarkDirty();
    FocusCursor(false);
}

void EditWidget::MouseDrag(int x, int y)
{
    // The first movement pins the anchor at the pressed position; later ones move only the cursor.
    if (mHilitePos == -1)
        mHilitePos = mCursorPos;
    mCursorPos = GetCharAt(x, y);
    MarkDirty();
    FocusCursor(false);
}

void EditWidget::MouseUpButton(int x, int y, int, int)
{
    if (mHilitePos == mCursorPos)
        mHilitePos = -1;
    // Selects the word again at the release point, replacing whatever a drag since the double
    // click had selected.
    if (mHadDoubleClick)
    {
        mHilitePos = -1;
        mCursorPos = GetCharAt(x, y);
        mHadDoubleClick = false;
        SelectWord();
    }
    MarkDirty();
}

void EditWidget::MouseEnter()
{
    SetHostCursor(*this, WidgetCursor_Text);
}

void EditWidget::MouseLeave()
{
    SetHostCursor(*this, WidgetCursor_Arrow);
}

void EditWidget::Resize(int x, int y, int width, int height)
{
    // The base call comes first because FocusCursor depends on the new mWidth.
    Widget::Resize(x, y, width, height);
    FocusCursor(false);
}

void EditWidget::PlaceTextCaret()
{
    WidgetHost* host = HostOf(*this);
    if (!host)
        return;
    const WidgetPoint at = GetAbsolutePosition();
    // Kept on the screen, 10 pixels inside its edges.
    const auto inside = [](int value, int extent) { return std::min(std::max(value, 10), extent - 10); };
    host->PlaceTextCaret(inside(at.x, mWidgetManager->mWidth), inside(at.y, mWidgetManager->mHeight),
                         mHeight);
}

void EditWidget::GotFocus()
{
    Widget::GotFocus();
    PlaceTextCaret();
    mShowingCursor = true;
    mBlinkAcc = 0;
    MarkDirty();
}

void EditWidget::LostFocus()
{
    Widget::LostFocus();
    if (WidgetHost* host = HostOf(*this))
        host->EndTextCaret();
    mShowingCursor = false;
    MarkDirty();
}

void EditWidget::Update()
{
    Widget::Update();
    if (!mHasFocus)
        return;
    // Repeated on each update while focused, so the host's caret follows a widget that moves.
    PlaceTextCaret();
    // With the default delay of 40, the caret toggles on every 41st update.
    if (++mBlinkAcc > mBlinkDelay)
    {
        MarkDirty();
        mBlinkAcc = 0;
        mShowingCursor = !mShowingCursor;
    }
}

// Paints the text twice: once in the normal colour, then again in the caret colours, clipped to
// the strip between cursor and anchor.
void EditWidget::Draw(Graphics* g)
{
    Font& font = TextFont();
    const int w = mWidth;
    const int h = mHeight;
    const int baseline = font.GetAscent() + (h - font.GetHeight()) / 2;
    g->SetColor(GetColor(0));
    g->FillRect(0, 0, w, h);
    // The bounds keep substr from throwing when the text has become shorter than the scroll
    // position.
    const std::wstring shown = GetDisplayString().substr(
        std::min(static_cast<size_t>(std::max(mLeftPos, 0)), GetDisplayString().size()));
    {
        Graphics text(*g);
        text.SetFont(&font);
        text.IntersectClipRect(4, 0, w - 8, h);
        text.SetColor(GetColor(2));
        text.DrawString(shown, 4, baseline);
    }
    const int leftWidth = PrefixWidth(mLeftPos);
    int caretX = PrefixWidth(mCursorPos) - leftWidth;
    // Without a selection the strip is 2 pixels wide, and that is the caret.
    int otherX =
        mHilitePos != -1 && mHilitePos != mCursorPos ? PrefixWidth(mHilitePos) - leftWidth : caretX + 2;
    // In the hidden phase both edges coincide, so the caret strip has no width.
    if (!mShowingCursor)
        caretX += 2;
    caretX = std::clamp(caretX, 0, std::max(w - 8, 0));
    otherX = std::clamp(otherX, 0, std::max(w - 8, 0));
    Graphics inverted(*g);
    inverted.SetFont(&font);
    inverted.IntersectClipRect(4 + std::min(caretX, otherX), (h - font.GetHeight()) / 2,
                               std::abs(otherX - caretX), font.GetHeight());
    // Without focus or the override, the strip is redrawn in the normal text colour, which leaves
    // the selection unmarked.
    if (mHasFocus || mDrawSelOverride)
    {
        inverted.SetColor(GetColor(3));
        inverted.FillRect(0, 0, w, h);
        inverted.SetColor(GetColor(4));
    }
    else
        inverted.SetColor(GetColor(2));
    inverted.DrawString(shown, 4, baseline);
    g->SetColor(GetColor(1));
    g->DrawRect(0, 0, w - 1, h - 1);
}

} // namespace Zest
