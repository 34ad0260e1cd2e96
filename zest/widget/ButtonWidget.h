#pragma once

#include "zest/graphics/Rect.h"
#include "zest/widget/Widget.h"

#include <memory>
#include <string>

namespace Zest
{

class ButtonListener;
class Font;
class Image;

// The push button: reports presses, clicks, holding and hovering to its listener by id, and
// draws from state images (with a fading over image) or as a bevelled box with a label.
class ButtonWidget : public Widget
{
public:
    ButtonWidget(int id, ButtonListener* listener);
    ~ButtonWidget() override;

    void Update() override;
    void Draw(Graphics* g) override;
    void SetDisabled(bool disabled) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDownButton(int x, int y, int button, int clickCount) override;
    void MouseUpButton(int x, int y, int button, int clickCount) override;

    // Draws the source rectangle of the button image when its width is not 0, else the image.
    virtual void DrawButtonImage(Graphics* g, Image* image, const Rect& source, int x, int y);
    // Keeps a copy of the font.
    virtual void SetFont(Font* font);
    virtual bool IsButtonDown();

    // Whether each state is drawn from an image.
    bool HasNormalImage() const { return mButtonImage || mNormalRect.mWidth != 0; }
    bool HasOverImage() const { return mOverImage || mOverRect.mWidth != 0; }
    bool HasDownImage() const { return mDownImage || mDownRect.mWidth != 0; }
    bool HasDisabledImage() const { return mDisabledImage || mDisabledRect.mWidth != 0; }

    int32_t mId;
    std::wstring mLabel;
    int32_t mLabelJustify = 0;
    std::unique_ptr<Font> mFont;
    Image* mButtonImage = nullptr;
    Image* mOverImage = nullptr;
    Image* mDownImage = nullptr;
    Image* mDisabledImage = nullptr;
    Rect mNormalRect;
    Rect mOverRect;
    Rect mDownRect;
    Rect mDisabledRect;
    bool mInverted = false;
    bool mBtnNoDraw = false;
    bool mFrameNoDraw = false;
    ButtonListener* mButtonListener;
    double mOverAlpha = 0;
    double mOverAlphaSpeed = 0;
    double mOverAlphaFadeInSpeed = 0;

protected:
    // Makes the default label font when there is a label and no font.
    void EnsureLabelFont(int pointSize);
    // The label's left edge and baseline for the current font.
    int LabelX() const;
    int LabelY() const;
    // Marks the button dirty when entering or leaving changes its look.
    void MarkDirtyOnHoverChange();

private:
    void DrawImageLook(Graphics* g, bool pressed);
    void DrawBevelLook(Graphics* g, bool pressed);
};

} // namespace Zest
