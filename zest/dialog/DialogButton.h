#pragma once

#include "zest/widget/ButtonWidget.h"

namespace Zest
{

// A dialog's button: with a component image it draws nine-sliced state rectangles of that image
// and shifts its content while pressed; without one it looks like a plain button.
class DialogButton : public ButtonWidget
{
public:
    DialogButton(Image* componentImage, int id, ButtonListener* listener);

    void Draw(Graphics* g) override;

    Image* mComponentImage;
    int32_t mTranslateX = 1;
    int32_t mTranslateY = 1;
    int32_t mTextOffsetX = 0;
    int32_t mTextOffsetY = 0;

private:
    void DrawStateRects(Graphics* g, bool pressed);
};

} // namespace Zest
