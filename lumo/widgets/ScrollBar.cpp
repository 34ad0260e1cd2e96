/*
 * Links a framework scroll bar to one list at a time: attach takes the bar's place, range and page
 * size from the list, and detach undoes the link on both sides. Value changes go through
 * SBListener to the list's OnScroll, and the arrow buttons cause them by calling step_forward and
 * step_back. The mouse handlers let the framework act first and then choose the thumb image that
 * DrawThumb uses.
 */
#include "lumo/widgets/ScrollBar.h"

#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/widgets/ListBox.h"
#include "lumo/widgets/ScrollBarButton.h"
#include "zest/graphics/Graphics.h"

namespace tavok::lumo
{

void ScrollBar::SBListener::OnScroll(int id, double value)
{
    if (list)
        list->OnScroll(id, value);
}

ScrollBar::ScrollBar(const std::string& path)
    : Zest::ScrollbarWidget(0, nullptr), scroll_listener_(std::make_shared<SBListener>())
{
    // The base is constructed before scroll_listener_ exists, so it gets null at first and the
    // real listener here.
    mScrollListener = scroll_listener_.get();
    Skin* look = skin();
    const math::Dimensions2<int> size = look ? look->dimensions(path) : math::Dimensions2<int>();
    Resize(0, 0, size.width(), size.height());
    if (look && look->attribute_exist(path + "/thumb", "dimensions"))
        thumb_size_ = look->dimensions(path + "/thumb").height();

    // The skinned arrows take the places of the framework's own.
    const bool disabled = mUpButton->mDisabled;
    // The old arrows leave the bar before the assignments below destroy them, or the bar would
    // keep pointers to dead widgets. The new ones add themselves to the bar and take over the
    // disabled state read above.
    RemoveWidget(mUpButton.get());
    RemoveWidget(mDownButton.get());
    mUpButton = std::make_unique<ScrollBarButton>(this, ScrollBarButton::kUp, path + "/buttons/up");
    mDownButton = std::make_unique<ScrollBarButton>(this, ScrollBarButton::kDown, path + "/buttons/down");
    mUpButton->SetDisabled(disabled);
    mDownButton->SetDisabled(disabled);

    thumbs_ = StateImages::load(look, path, {"/thumb_normal", "/thumb_active", "/thumb_selected"});
    if (thumbs_.complete())
        thumb_current_ = thumbs_.normal;
    if (look)
        background_ = look->image_or_null(path + "/background");
}

ScrollBar::~ScrollBar()
{
    detach();
}

void ScrollBar::detach()
{
    if (!list_)
        return;
    list_->RemoveWidget(this);
    // The list must not keep a pointer to a bar that may be about to be destroyed.
    list_->mScrollbar = nullptr;
    list_ = nullptr;
    scroll_listener_->list = nullptr;
}

void ScrollBar::attach(ListBox* list)
{
    detach();
    // The bar keeps its own size: in a list 200 wide, a bar 16 wide is placed at x 184.
    ResizeScrollbar(list->mWidth - mWidth, 0, mWidth, mHeight);
    // The range is counted in lines. The listener has no list yet, so a value change caused by
    // these two calls does not scroll the list.
    SetMaxValue(static_cast<double>(list->GetLineCount()));
    SetPageSize(list->mPageSize);
    list->mScrollbar = this;
    scroll_listener_->list = list;
    list_ = list;
    list->AddWidget(this);
}

void ScrollBar::step_forward()
{
    if (list_)
        SetValue(mValue + 1);
}

void ScrollBar::step_back()
{
    if (list_)
        SetValue(mValue - 1);
}

bool ScrollBar::in_thumb(int x, int y)
{
    if (thumb_size_ == -1)
        return false;
    const int p = GetThumbPosition();
    // The far edges are excluded: a thumb at 40 with size 20 covers y 40 to 59.
    return x >= 0 && x < mWidth && y >= p && y < p + thumb_size_;
}

void ScrollBar::show_thumb(Zest::Image* image)
{
    // Mouse moves that leave the image unchanged cause no redraw.
    if (image == thumb_current_)
        return;
    thumb_current_ = image;
    MarkAreaDirty();
}

void ScrollBar::Update()
{
    ScrollbarWidget::Update();
    // Chosen again on each update while the thumb is held, which overrides an image set by a mouse
    // handler in between.
    if (thumb_size_ != -1 && mPressedOnThumb)
        show_thumb(thumbs_.selected);
}

void ScrollBar::MouseMove(int x, int y)
{
    ScrollbarWidget::MouseMove(x, y);
    show_thumb(in_thumb(x, y) ? thumbs_.active : thumbs_.normal);
}

void ScrollBar::MouseUpAt(int x, int y)
{
    ScrollbarWidget::MouseUpAt(x, y);
    // The manager passes the screen point less the bar's place in its parent.
    const Zest::WidgetPoint origin = GetAbsolutePosition();
    // Adding mX restores the screen point, and subtracting the origin makes it local: for screen x
    // 490, mX 184 and origin 484, the handler gets 306 and local_x is 6.
    const int local_x = x + mX - origin.x;
    const int local_y = y + mY - origin.y;
    show_thumb(in_thumb(local_x, local_y) ? thumbs_.active : thumbs_.normal);
}

void ScrollBar::MouseLeave()
{
    ScrollbarWidget::MouseLeave();
    show_thumb(thumbs_.normal);
}

void ScrollBar::Draw(Zest::Graphics* g)
{
    if (!background_)
    {
        ScrollbarWidget::Draw(g);
        return;
    }
    g->DrawImage(background_, 0, 0);
    // The framework's Draw is skipped on this path, so the thumb has to be drawn here; the arrows
    // are widgets with their own Draw.
    DrawThumb(g, 0, GetThumbPosition(), mWidth, GetThumbSize());
}

void ScrollBar::DrawThumb(Zest::Graphics* g, int x, int y, int width, int height)
{
    if (thumb_current_)
        g->DrawImage(thumb_current_, x, y);
    else
        ScrollbarWidget::DrawThumb(g, x, y, width, height);
}

int ScrollBar::GetThumbSize()
{
    return thumb_size_ == -1 ? ScrollbarWidget::GetThumbSize() : thumb_size_;
}

} // namespace tavok::lumo
