#pragma once

#include "zest/widget/ButtonListener.h"
#include "zest/widget/Widget.h"

#include <climits>
#include <memory>
#include <string>

namespace Zest
{

class DialogButton;
class DialogListener;
class Font;
class Image;

// The framework's message box: a header, word-wrapped lines and a footer over a nine-slice image
// or a plain dark box, with up to two buttons kept just in front of it. It can be dragged, tells
// its listener of its buttons, keeps the clicked button's id as its result and can run the main
// loop until that result is known.
class Dialog : public Widget, public ButtonListener
{
public:
    static constexpr int kNoResult = INT_MAX;
    static constexpr int kYesButtonId = 1000;
    static constexpr int kNoButtonId = 1001;

    // Button modes: 1 "YES" and "NO", 2 "OK" and "CANCEL", 3 one button labelled with the footer,
    // any other none.
    Dialog(Image* componentImage, Image* buttonComponentImage, int id, bool isModal,
           const std::wstring& header, const std::wstring& lines, const std::wstring& footer, int buttonMode);
    ~Dialog() override;

    void OnAddedToManager(WidgetManager* manager) override;
    void OnRemovedFromManager(WidgetManager* manager) override;
    void Draw(Graphics* g) override;
    void ZOrderChanged() override;
    void SetColor(int index, const Color& color) override;
    void Resize(int x, int y, int width, int height) override;
    void MouseDownButton(int x, int y, int button, int clickCount) override;
    void MouseUpButton(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;
    void OnButtonDownId(int id) override;
    void OnButtonClick(int id) override;

    virtual void SetButtonFont(Font* font);
    virtual void SetHeaderFont(Font* font);
    virtual void SetLinesFont(Font* font);
    virtual int GetPreferredHeight(int width);
    virtual bool IsModal() { return mIsModal; }
    // Runs the main loop until a button is clicked, the dialog leaves its manager or goes away,
    // or the loop ends; returns the result (kNoResult when none), also when the dialog was
    // deleted meanwhile.
    virtual int WaitForResult(bool removeWhenDone);

    DialogListener* mDialogListener;
    Image* mComponentImage;
    std::unique_ptr<DialogButton> mYesButton;
    std::unique_ptr<DialogButton> mNoButton;
    std::wstring mDialogHeader;
    std::wstring mDialogFooter;
    std::wstring mDialogLines;
    int32_t mButtonMode;
    std::unique_ptr<Font> mHeaderFont;
    std::unique_ptr<Font> mLinesFont;
    int32_t mTextAlign = 0;
    int32_t mLineSpacingOffset = 0;
    int32_t mButtonHeight;
    Insets mBackgroundInsets;
    Insets mContentInsets{24, 24, 24, 24};
    int32_t mSpaceAfterHeader = 10;
    bool mDragging = false;
    int32_t mDragMouseX = 0;
    int32_t mDragMouseY = 0;
    int32_t mId;
    bool mIsModal;
    int32_t mResult = kNoResult;
    int32_t mButtonHorzSpacing = 8;
    int32_t mButtonSidePadding = 0;

private:
    // What outlives the dialog for a WaitForResult that is still running when it is deleted.
    struct Life
    {
        bool alive = true;
        int32_t result = kNoResult;
    };

    void EnsureFonts();
    int LinesSpacing() const;
    void DrawPlainBackground(Graphics* g);

    std::shared_ptr<Life> mLife = std::make_shared<Life>();
};

} // namespace Zest
