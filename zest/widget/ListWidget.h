#pragma once

#include "zest/graphics/Color.h"
#include "zest/widget/ScrollListener.h"
#include "zest/widget/Widget.h"

#include <functional>
#include <string>
#include <vector>

namespace Zest
{

class Font;
class ListListener;
class ScrollbarWidget;

// A list of text lines with a colour each, a hilite under the mouse, a selection set by the
// owner, an optional scroll bar it drives, alphabetical insertion and sorting. Lists linked by
// their parent and child pointers are the columns of one table: row changes act on all of them.
class ListWidget : public Widget, public ScrollListener
{
public:
    ListWidget(int id, Font* font, ListListener* listener);

    void OnRemovedFromManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    void ZOrderChanged() override;
    void Resize(int x, int y, int width, int height) override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDownButton(int x, int y, int button, int clickCount) override;
    void MouseWheel(int delta) override;
    void OnScroll(int id, double position) override;

    virtual std::wstring GetSortKey(int index);
    virtual void Sort(bool ascending);
    // The row's text; empty for an index that is no row.
    virtual std::wstring GetStringAt(int index);
    virtual int AddLine(const std::wstring& text, bool alphabetical);
    virtual void SetLine(int index, const std::wstring& text);
    virtual int GetLineCount();
    virtual int GetLineIdx(const std::wstring& text);
    virtual void SetLineColorByText(const std::wstring& text, const Color& color);
    virtual void SetLineColor(int index, const Color& color);
    virtual void RemoveLine(int index);
    virtual void RemoveAll();
    virtual int GetOptimalWidth();
    virtual int GetOptimalHeight();
    virtual void SetSelect(int index);

    // Sets the hilite; a change is told to the listener when notify is set.
    void SetHilite(int index, bool notify);
    // The row height in pixels.
    int RowHeight() const;

    int32_t mId;
    Font* mFont;
    ScrollbarWidget* mScrollbar = nullptr;
    int32_t mJustify = 0;
    std::vector<std::wstring> mLines;
    std::vector<Color> mLineColors;
    double mPosition = 0;
    double mPageSize = 0;
    int32_t mHiliteIdx = -1;
    int32_t mSelectIdx = -1;
    ListListener* mListListener;
    ListWidget* mParentList = nullptr;
    ListWidget* mChildList = nullptr;
    bool mSortFromChild = false;
    bool mDrawOutline = true;
    int32_t mNumericPlaces = 0;
    int32_t mItemHeight;
    bool mDrawSelectWhenHilited = false;
    bool mDoFingerWhenHilited = true;

private:
    // Runs an action on every list of the chain, from the first along the child pointers.
    void ForEachInChain(const std::function<void(ListWidget&)>& action);
    bool IsRow(int index) const { return index >= 0 && static_cast<size_t>(index) < mLines.size(); }
    void UpdateScrollMaximum();
};

} // namespace Zest
