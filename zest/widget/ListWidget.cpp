/*
 * Keeps, draws and sorts the rows of a list, which may be one column of a table linked through
 * mParentList and mChildList. Adding, removing, colouring, selecting and sorting walk that chain
 * to keep the columns in step, while SetLine changes a single cell. The mouse position picks a row
 * into mHiliteIdx, and a click reports that index. Scrolling goes through the scroll bar: the
 * wheel changes its value, and OnScroll receives the position that Draw and MouseMove use.
 */
#include "zest/widget/ListWidget.h"

#include "zest/font/Font.h"
#include "zest/graphics/Graphics.h"
#include "zest/widget/ListListener.h"
#include "zest/widget/ScrollbarWidget.h"
#include "zest/widget/WidgetHostOf.h"

#include <algorithm>
#include <numeric>

namespace Zest
{
namespace
{

// Draw and AddLine address these rows by number through GetColor, so their order is fixed.
constexpr int kListColors[][3] = {
    {255, 255, 255}, // background
    {255, 255, 255}, // outline
    {0, 0, 0},       // colour of new rows
    {0, 192, 0},     // text of the hilited row
    {0, 0, 128},     // selection background
    {255, 255, 255}, // text of the selected row
};

// Rows a wheel notch scrolls.
constexpr double kWheelRows = 5;

} // namespace

// The font is borrowed and has to outlive its use here. Without one the item height stays -1, and
// RowHeight then asks whatever font mFont holds later.
ListWidget::ListWidget(int id, Font* font, ListListener* listener)
    : mId(id), mFont(font), mListListener(listener), mItemHeight(font ? font->GetHeight() : -1)
{
    SetColorsRgb(kListColors, 6);
}

// Climbs to the first column before walking down, so a change may start from any column. The links
// must not form a ring, or the walk would not end.
void ListWidget::ForEachInChain(const std::function<void(ListWidget&)>& action)
{
    ListWidget* first = this;
    while (first->mParentList)
        first = first->mParentList;
    for (ListWidget* list = first; list; list = list->mChildList)
        action(*list);
}

int ListWidget::RowHeight() const
{
    if (mItemHeight != -1)
        return mItemHeight;
    return mFont ? mFont->GetHeight() : 0;
}

void ListWidget::UpdateScrollMaximum()
{
    if (mScrollbar)
        mScrollbar->SetMaxValue(static_cast<double>(mLines.size()));
}

void ListWidget::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    const int h = RowHeight();
    // Counts whole rows between the 4-pixel margins: a height of 108 with rows of 20 gives 100 /
    // 20 = 5. A list too low for that, or without a row height, still gets a page of 1.
    mPageSize = h > 0 && h + 8 < mHeight ? static_cast<double>((mHeight - 8) / h) : 1.0;
    if (mScrollbar)
        mScrollbar->SetPageSize(mPageSize);
}

std::wstring ListWidget::GetStringAt(int index)
{
    return IsRow(index) ? mLines[static_cast<size_t>(index)] : std::wstring();
}

int ListWidget::AddLine(const std::wstring& text, bool alphabetical)
{
    size_t at = mLines.size();
    // Stops at the first greater line, so a text equal to existing ones goes behind them. Adding
    // "b" to "a", "b", "c" gives index 2.
    if (alphabetical)
        at = static_cast<size_t>(std::find_if(mLines.begin(), mLines.end(),
                                              [&text](const std::wstring& line) { return line > text; }) -
                                 mLines.begin());
    const Color color = GetColor(2);
    ForEachInChain(
        [&](ListWidget& list)
        {
            // A column with fewer rows takes the new one at its end instead of beyond it.
            const size_t place = std::min(at, list.mLines.size());
            // Other columns get a placeholder, which the owner can replace through SetLine at the
            // returned index.
            list.mLines.insert(list.mLines.begin() + static_cast<std::ptrdiff_t>(place),
                               &list == this ? text : L"-");
            list.mLineColors.insert(list.mLineColors.begin() + static_cast<std::ptrdiff_t>(place), color);
            list.MarkDirty();
        });
    UpdateScrollMaximum();
    return static_cast<int>(at);
}

void ListWidget::SetLine(int index, const std::wstring& text)
{
    if (!IsRow(index))
        return;
    mLines[static_cast<size_t>(index)] = text;
    MarkDirty();
}

int ListWidget::GetLineCount()
{
    return static_cast<int>(mLines.size());
}

int ListWidget::GetLineIdx(const std::wstring& text)
{
    const auto it = std::find(mLines.begin(), mLines.end(), text);
    return it == mLines.end() ? -1 : static_cast<int>(it - mLines.begin());
}

void ListWidget::SetLineColorByText(const std::wstring& text, const Color& color)
{
    // An unknown text gives -1, which SetLineColor ignores.
    SetLineColor(GetLineIdx(text), color);
}

void ListWidget::SetLineColor(int index, const Color& color)
{
    if (!IsRow(index))
        return;
    ForEachInChain(
        [&](ListWidget& list)
        {
            if (list.IsRow(index))
                list.mLineColors[static_cast<size_t>(index)] = color;
            list.MarkDirty();
        });
}

void ListWidget::RemoveLine(int index)
{
    if (index == -1)
        return;
    ForEachInChain(
        [&](ListWidget& list)
        {
            // Columns too short to have this row are passed over.
            if (!list.IsRow(index))
                return;
            list.mLines.erase(list.mLines.begin() + index);
            list.mLineColors.erase(list.mLineColors.begin() + index);
            list.MarkDirty();
        });
    UpdateScrollMaximum();
}

void ListWidget::RemoveAll()
{
    ForEachInChain(
        [](ListWidget& list)
        {
            list.mLines.clear();
            list.mLineColors.clear();
            // Set directly and not through SetHilite, so listeners hear nothing of the lost
            // hilite.
            list.mHiliteIdx = -1;
            list.mSelectIdx = -1;
            list.MarkDirty();
        });
    if (mScrollbar)
        mScrollbar->SetMaxValue(0);
}

int ListWidget::GetOptimalWidth()
{
    int widest = 0;
    if (mFont)
        for (const std::wstring& line : mLines)
            widest = std::max(widest, mFont->StringWidth(line));
    return widest + 16;
}

int ListWidget::GetOptimalHeight()
{
    // The 8 pixels are the top and bottom margins that Draw keeps clear.
    return RowHeight() * GetLineCount() + 8;
}

// The index is stored unchecked; one that matches no row, such as -1, shows no selection.
void ListWidget::SetSelect(int index)
{
    ForEachInChain(
        [index](ListWidget& list)
        {
            list.mSelectIdx = index;
            list.MarkDirty();
        });
}

void ListWidget::SetHilite(int index, bool notify)
{
    const int old = mHiliteIdx;
    // Stored before the listener is called, so a listener that reads the list sees the new hilite.
    mHiliteIdx = index;
    if (old != index && notify && mListListener)
        mListListener->OnListHiliteChanged(mId, old, index);
}

// Joins this column's text with the keys of the columns below it in the chain; mSortFromChild
// decides which part weighs more.
std::wstring ListWidget::GetSortKey(int index)
{
    std::wstring key = GetStringAt(index);
    // Zero padding makes text order match numeric order: with 3 places, "9" becomes "009" and
    // sorts before "010".
    if (static_cast<int>(key.size()) < mNumericPlaces)
        key.insert(0, static_cast<size_t>(mNumericPlaces) - key.size(), L'0');
    if (!mChildList)
        return key;
    return mSortFromChild ? mChildList->GetSortKey(index) + key : key + mChildList->GetSortKey(index);
}

// Works out a row order from the keys first, then applies it to the whole chain, so cells of one
// row stay together.
void ListWidget::Sort(bool ascending)
{
    const size_t n = mLines.size();
    std::vector<std::wstring> keys(n);
    for (size_t i = 0; i < n; ++i)
        keys[i] = GetSortKey(static_cast<int>(i));
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    // A stable exchange sort keeps rows of equal keys in their order.
    for (size_t i = 1; i < n; ++i)
        for (size_t j = 0; j + i < n; ++j)
        {
            const std::wstring& a = keys[order[j]];
            const std::wstring& b = keys[order[j + 1]];
            // Swapping only on a strict difference is what keeps equal rows in place.
            if (ascending ? a > b : a < b)
                std::swap(order[j], order[j + 1]);
        }
    ForEachInChain(
        [&order](ListWidget& list)
        {
            // A column with a different row count cannot follow this order and stays as it is.
            if (list.mLines.size() != order.size())
                return;
            std::vector<std::wstring> lines;
            std::vector<Color> colors;
            // Each entry names the old row: an order of 2, 0, 1 puts old row 2 on top. Each index
            // occurs once, so moving the texts out is sound.
            for (const size_t from : order)
            {
                lines.push_back(std::move(list.mLines[from]));
                colors.push_back(list.mLineColors[from]);
            }
            list.mLines = std::move(lines);
            list.mLineColors = std::move(colors);
            list.MarkDirty();
        });
}

void ListWidget::Draw(Graphics* g)
{
    const int w = mWidth;
    const int h = mHeight;
    const int r = RowHeight();
    g->SetColor(GetColor(0));
    g->FillRect(0, 0, w, h);
    if (mFont)
    {
        Graphics text(*g);
        text.IntersectClipRect(4, 4, w - 8, h - 8);
        text.SetFont(mFont);
        // A separate clip lets the selection bar span the full width, while the text keeps its
        // side margins.
        Graphics select(*g);
        select.IntersectClipRect(0, 4, w, h - 8);
        const int offset = mItemHeight != -1 ? (mItemHeight - mFont->GetHeight()) / 2 : 0;
        const int first = static_cast<int>(mPosition);
        // One row more than a page, because a fractional position shows parts of rows at both
        // ends.
        const int last = std::min(first + static_cast<int>(mPageSize) + 1, GetLineCount() - 1);
        for (int i = std::max(first, 0); i <= last; ++i)
        {
            // At position 2.5 with rows of 20, row 2 starts at -10 + 4 = -6, and the clip hides
            // the part above the margin.
            const int y = static_cast<int>((i - mPosition) * r) + 4;
            if (i == mSelectIdx || (i == mHiliteIdx && mDrawSelectWhenHilited))
            {
                select.SetColor(GetColor(4));
                select.FillRect(0, y, w, r);
            }
            const std::wstring& line = mLines[static_cast<size_t>(i)];
            // The hilite colour wins over the selection colour when both fall on one row.
            if (i == mHiliteIdx)
                text.SetColor(GetColor(3));
            else if (i == mSelectIdx && mColors.size() >= 6)
                text.SetColor(GetColor(5));
            else
                text.SetColor(mLineColors[static_cast<size_t>(i)]);
            const int lineWidth = mFont->StringWidth(line);
            // 0 aligns left, 1 centres, and other values align right.
            const int x = mJustify == 0 ? 4 : mJustify == 1 ? (w - lineWidth) / 2 : w - lineWidth - 4;
            text.DrawString(line, x, y + mFont->GetAscent() + offset);
        }
    }
    if (mDrawOutline)
    {
        g->SetColor(GetColor(1));
        g->DrawRect(0, 0, w - 1, h - 1);
    }
}

void ListWidget::MouseMove(int, int y)
{
    const int r = RowHeight();
    // Reverses Draw's placement: y = 30 with rows of 20 at position 2 gives 1.3 + 2, so row 3.
    int index = r > 0 ? static_cast<int>(static_cast<double>(y - 4) / r + mPosition) : -1;
    if (!IsRow(index))
        index = -1;
    // Leaves early while the mouse stays on one row, which spares the repaint and the cursor
    // change.
    if (index == mHiliteIdx)
        return;
    ForEachInChain(
        [index](ListWidget& list)
        {
            list.SetHilite(index, true);
            list.MarkDirty();
        });
    SetHostCursor(*this, mHiliteIdx != -1 && mDoFingerWhenHilited ? WidgetCursor_Hand : WidgetCursor_Arrow);
}

void ListWidget::MouseLeave()
{
    ForEachInChain([](ListWidget& list) { list.SetHilite(-1, true); });
    SetHostCursor(*this, WidgetCursor_Arrow);
}

void ListWidget::MouseDownButton(int, int, int, int clickCount)
{
    // Relies on the hilite left by MouseMove instead of computing the row from the click, so a
    // click outside the rows reports nothing.
    if (mHiliteIdx != -1 && mListListener)
        mListListener->OnListClick(mId, mHiliteIdx, clickCount);
}

void ListWidget::MouseWheel(int delta)
{
    if (!mScrollbar || delta == 0)
        return;
    // Turning the wheel up lowers the value. The list's own position changes in OnScroll.
    mScrollbar->SetValue(mScrollbar->mValue + (delta > 0 ? -kWheelRows : kWheelRows));
}

void ListWidget::OnScroll(int id, double position)
{
    // Passes the position down the chain only, so columns above this one do not follow.
    if (mChildList)
        mChildList->OnScroll(id, position);
    mPosition = position;
    MarkDirty();
}

void ListWidget::OnRemovedFromManager(WidgetManager* manager)
{
    Widget::OnRemovedFromManager(manager);
    if (mListListener)
        mListListener->OnListClosed(mId);
}

void ListWidget::ZOrderChanged()
{
    if (!mWidgetManager)
        return;
    // Children and the scroll bar are placed relative to this list, so they stay in front when its
    // order changes.
    if (mChildList)
        mWidgetManager->PutInFront(mChildList, this);
    if (mScrollbar)
        mWidgetManager->PutInFront(mScrollbar, this);
}

} // namespace Zest
