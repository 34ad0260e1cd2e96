#pragma once

#include "zest/demo/DemoControls.h"
#include "zest/dialog/Dialog.h"
#include "zest/widget/ListListener.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Zest
{

class DialogButton;
class Font;
class ListWidget;
class ScrollbarWidget;

// Lists a played demo's markers that still lie ahead; a double click on one chooses it, the
// close box ends the dialog without a choice.
class MarkerListDialog : public Dialog, public ListListener
{
public:
    static constexpr int kListId = 100;
    static constexpr int kScrollbarId = 101;
    static constexpr int kChosenResult = 1;
    static constexpr int kCloseId = 2;

    // At most maxWidth pixels wide, however long the rows are.
    MarkerListDialog(int id, std::vector<DemoControls::MarkerRow> rows, int maxWidth);
    ~MarkerListDialog() override;

    void OnButtonClick(int id) override;
    void OnListClick(int id, int lineIndex, int clickCount) override;

    // The chosen marker's update, once the result is kChosenResult.
    int32_t ChosenUpdate() const { return mChosenUpdate; }
    ListWidget& List() { return *mList; }
    DialogButton& CloseBox() { return *mClose; }

private:
    std::vector<DemoControls::MarkerRow> mRows;
    std::unique_ptr<Font> mFont;
    std::unique_ptr<ListWidget> mList;
    std::unique_ptr<ScrollbarWidget> mScrollbar;
    std::unique_ptr<DialogButton> mClose;
    int32_t mChosenUpdate = 0;
};

} // namespace Zest
