/*
 * Shows rows of text in a scrolling list and reports the row that is double-clicked. The
 * constructor copies the row texts into the list, sizes the dialog from the widest one and ties
 * list and scrollbar together. Each way out sets mResult: kCloseId from the close box, or
 * kChosenResult from OnListClick, which also stores the row's update in mChosenUpdate.
 */
#include "zest/dialog/MarkerListDialog.h"

#include "zest/dialog/DialogButton.h"
#include "zest/dialog/DialogUnits.h"
#include "zest/font/SysFont.h"
#include "zest/widget/ListWidget.h"
#include "zest/widget/ScrollbarWidget.h"

#include <algorithm>
#include <utility>

namespace Zest
{
namespace
{

// The list keeps this much room to the dialog's own area on every side.
constexpr int kListMargin = 10;
constexpr int kScrollbarWidth = 16;
constexpr int kCloseBoxSize = 20;

} // namespace

// The list takes a pointer to the font and the scrollbar one to the list. Members are initialized
// in the order of their declaration, so mFont, mList and mScrollbar must be declared in that
// order.
MarkerListDialog::MarkerListDialog(int id, std::vector<DemoControls::MarkerRow> rows, int maxWidth)
    : Dialog(nullptr, nullptr, id, true, L"Marker List", L"", L"", 0), mRows(std::move(rows)),
      mFont(std::make_unique<SysFont>("Tahoma", 8)),
      mList(std::make_unique<ListWidget>(kListId, mFont.get(), this)),
      mScrollbar(std::make_unique<ScrollbarWidget>(kScrollbarId, mList.get())),
      mClose(std::make_unique<DialogButton>(nullptr, kCloseId, this))
{
    int widest = 0;
    for (const DemoControls::MarkerRow& row : mRows)
    {
        mList->AddLine(row.text, false);
        widest = std::max(widest, mFont->StringWidth(row.text));
    }
    // The rows are never cut: the dialog widens to the widest row and an average character.
    const int extent = widest + mFont->CharWidth(L'x');
    const int left = mBackgroundInsets.mLeft + mContentInsets.mLeft;
    const int right = mBackgroundInsets.mRight + mContentInsets.mRight;
    // At least 200 units, which are 300 pixels. A row extent of 406 needs more: 406 + 16 + 20 =
    // 442.
    const int area = std::max(DialogUnits::X(200), extent + kScrollbarWidth + 2 * kListMargin);
    // The cap wins over the widest row, and a negative cap counts as 0.
    const int width = std::min(left + area + right, std::max(maxWidth, 0));
    const int areaWidth = width - left - right;
    // The preferred height includes the bottom insets; they are taken off here to find where the
    // title ends and added again below the list.
    const int top =
        GetPreferredHeight(width) - mBackgroundInsets.mBottom - mContentInsets.mBottom + mSpaceAfterHeader;
    const int areaHeight = DialogUnits::Y(200);
    Resize(DialogUnits::X(10), DialogUnits::Y(10), width,
           top + areaHeight + mBackgroundInsets.mBottom + mContentInsets.mBottom);

    // List, scrollbar and margins fill the area exactly: an area of 300 leaves 300 - 20 - 16 = 264
    // for the list.
    const int listWidth = areaWidth - 2 * kListMargin - kScrollbarWidth;
    const int listHeight = areaHeight - 2 * kListMargin;
    // The scrollbar received the list when it was created; this is the link in the other
    // direction.
    mList->mScrollbar = mScrollbar.get();
    mList->Resize(left + kListMargin, top + kListMargin, listWidth, listHeight);
    mScrollbar->SetInvisIfNoScroll(true);
    mScrollbar->ResizeScrollbar(left + kListMargin + listWidth, top + kListMargin, kScrollbarWidth,
                                listHeight);
    // The scroll range is counted in rows, not in pixels.
    mScrollbar->SetMaxValue(static_cast<double>(mRows.size()));
    mClose->mLabel = L"X";
    mClose->SetFont(mFont.get());
    // Labelled as the dialog's own buttons are.
    mClose->SetColor(0, GetColor(3));
    mClose->SetColor(1, GetColor(4));
    // The close box sits level with the title, its right edge at the right inset.
    mClose->Resize(width - right - kCloseBoxSize, mContentInsets.mTop + mBackgroundInsets.mTop, kCloseBoxSize,
                   kCloseBoxSize);
    AddWidget(mList.get());
    AddWidget(mScrollbar.get());
    AddWidget(mClose.get());
}

MarkerListDialog::~MarkerListDialog()
{
    // The children go before the container that lists them.
    RemoveWidget(mClose.get());
    RemoveWidget(mScrollbar.get());
    RemoveWidget(mList.get());
}

void MarkerListDialog::OnButtonClick(int id)
{
    if (id == kCloseId)
        mResult = kCloseId;
}

void MarkerListDialog::OnListClick(int, int lineIndex, int clickCount)
{
    // Only a double click chooses. The index is checked before it is used on mRows, so a click
    // that hits no row does nothing.
    if (clickCount != 2 || lineIndex < 0 || static_cast<size_t>(lineIndex) >= mRows.size())
        return;
    // The line index serves directly as a row index, so the list must keep the order in which the
    // constructor added the rows.
    mChosenUpdate = mRows[static_cast<size_t>(lineIndex)].update;
    mResult = kChosenResult;
}

} // namespace Zest
