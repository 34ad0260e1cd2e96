#pragma once

#include "zest/widget/ButtonWidget.h"

namespace Zest
{

// The arrow button at either end of a scroll bar: a bevelled box with a small arrow whose
// direction follows the id (0 up or left, else down or right), the bar's orientation and the type
// (1 forces up, 3 forces left, 4 the horizontal form).
class ScrollbuttonWidget : public ButtonWidget
{
public:
    ScrollbuttonWidget(int id, ButtonListener* listener, int type);

    void Draw(Graphics* g) override;

    int32_t mType;
    bool mHorizontal = false;
};

} // namespace Zest
