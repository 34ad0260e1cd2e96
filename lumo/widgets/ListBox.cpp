/*
 * Keeps a framework list and a parallel vector of full texts in step: entry i of the vector is the
 * whole text of the line shown at i, so lines have to be added and removed through add_line,
 * remove_line and clear. After each of these the box compares the height its lines need with its
 * own and creates or drops the scroll bar. Events return through the registry's shared listener to
 * the on_list_ methods, which mark the box for redraw, move the selection or call the stored
 * callbacks. The global skin must exist before a box is constructed.
 */
#include "lumo/widgets/ListBox.h"

#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/widgets/ListBoxRegistry.h"
#include "lumo/widgets/ListBox_Impl_.h"
#include "lumo/widgets/ScrollBar.h"
#include "tavok/error/ReportThrow.h"
#include "zest/font/Font.h"
#include "zest/graphics/Graphics.h"
#include "zest/widget/WidgetManager.h"

namespace tavok::lumo
{
namespace
{

// Room kept free of text at the right edge, where the scroll bar goes.
constexpr int kTextMargin = 30;

// The skin nodes that give colours 2 to 5 of the list when they have a colour.
constexpr const char* kLineColorNodes[] = {"/text", "/hilite", "/select", "/select_text"};

Skin& required_skin()
{
    // Turns a missing global skin into an error here, so that callers can use the reference
    // without a check.
    Skin* global = skin();
    if (!global)
        throw_runtime_error(SourceLocation::here(), "List box: no skin has been created");
    return *global;
}

} // namespace

ListBox::ListBox(Zest::WidgetContainer* parent, const std::string& path)
    : Zest::ListWidget(impl::list_box_registry().next_id(), nullptr, &impl::list_box_registry().listener),
      impl_(std::make_unique<ListBox_Impl_>())
{
    // These fields are filled before read_skin, which takes the path from impl_.
    impl_->path = path;
    impl_->parent = parent;
    impl_->list = this;
    read_skin();
    // Registered only after the skin has been read: if that throws, the destructor does not run,
    // and an earlier entry would stay in the map pointing at a dead box.
    impl::list_box_registry().boxes[mId] = this;
    if (parent)
        parent->AddWidget(this);
}

ListBox::~ListBox()
{
    impl::list_box_registry().boxes.erase(mId);
    if (impl_->parent)
        impl_->parent->RemoveWidget(this);
    // The bar's destructor calls back into this list to detach itself, so the bar is released
    // while the list is still whole.
    impl_->scroll_bar.reset();
}

void ListBox::read_skin()
{
    Skin& look = required_skin();
    const std::string& path = impl_->path;
    // The font comes first: sizing derives the line height and the page size from it.
    mFont = look.font(path + "/font");
    const math::Point2<int> at = look.position(path);
    const math::Dimensions2<int> size = look.dimensions(path);
    Resize(at.x(), at.y(), size.width(), size.height());
    impl_->background = look.image_or_null(path + "/background");

    // Slots 0 (background) and 1 (border) start transparent and stay so when there is a background
    // image, because the list is drawn over that image.
    const Zest::Color clear(0, 0, 0, 0);
    mColors[0] = clear;
    mColors[1] = clear;
    const auto color_of = [&](const std::string& node, size_t index)
    {
        if (look.attribute_exist(path + node, "color"))
            mColors[index] = look.color(path + node);
    };
    if (!impl_->background)
    {
        color_of("/background", 0);
        color_of("/border", 1);
    }
    // Index i + 2 puts "/text" in slot 2 and "/select_text" in slot 5; a node without a colour
    // leaves its slot as it was.
    for (size_t i = 0; i < std::size(kLineColorNodes); ++i)
        color_of(kLineColorNodes[i], i + 2);
}

const std::string& ListBox::path() const
{
    return impl_->path;
}

ScrollBar* ListBox::scroll_bar() const
{
    return impl_->scroll_bar.get();
}

std::wstring ListBox::elide(const std::wstring& text) const
{
    const int limit = mWidth - kTextMargin;
    // An empty line has no characters to give up for the cut mark: it stays empty however
    // narrow the box.
    if (text.empty() || mFont->StringWidth(text) <= limit)
        return text;
    // The longest start that fits with "..." after it, found by halving: a long text costs a
    // few measures, not one per character.
    size_t fits = 0;
    size_t too_long = text.size();
    // A start of too_long characters plus the dots never fits, while one of fits characters does,
    // or is 0 and untested. With 8 characters of 10 pixels, dots of 5 pixels each and a limit of
    // 60, length 4 takes 55 and fits, 6 takes 75 and 5 takes 65, so 4 characters and the dots
    // remain. When not even one character fits, the result is the dots alone.
    while (too_long - fits > 1)
    {
        const size_t middle = fits + (too_long - fits) / 2;
        if (mFont->StringWidth(text.substr(0, middle) + L"...") <= limit)
            fits = middle;
        else
            too_long = middle;
    }
    return text.substr(0, fits) + L"...";
}

int ListBox::add_line(const std::wstring& text)
{
    impl_->texts.push_back(text);
    // The cut is made once, with the width and font of this moment; the full text stays in texts.
    const int index = AddLine(elide(text), false);
    update_scroll_bar();
    return index;
}

void ListBox::remove_line(int index)
{
    if (index < 0 || index >= static_cast<int>(impl_->texts.size()))
        return;
    // The full text and the shown line go together, or every later index would name different
    // lines in the two.
    impl_->texts.erase(impl_->texts.begin() + index);
    RemoveLine(index);
    update_scroll_bar();
    // The selection is checked against the new count: an index of 2 with two lines left becomes 1,
    // and with no lines left it becomes -1.
    const int count = GetLineCount();
    if (count == 0)
        mSelectIdx = -1;
    else if (mSelectIdx >= count)
        mSelectIdx = count - 1;
}

void ListBox::clear()
{
    RemoveAll();
    impl_->texts.clear();
    update_scroll_bar();
}

std::wstring ListBox::line_text(int index) const
{
    if (index < 0 || index >= static_cast<int>(impl_->texts.size()))
        return {};
    return impl_->texts[static_cast<size_t>(index)];
}

int ListBox::line_count()
{
    return GetLineCount();
}

int ListBox::selection() const
{
    return mSelectIdx;
}

void ListBox::set_selection(int index)
{
    mSelectIdx = index >= 0 && index < GetLineCount() ? index : -1;
}

void ListBox::set_click_listener(LineCallback listener)
{
    impl_->click_listener = std::move(listener);
}

void ListBox::set_double_click_listener(LineCallback listener)
{
    impl_->double_click_listener = std::move(listener);
}

void ListBox::set_focus()
{
    if (mWidgetManager)
        mWidgetManager->SetFocus(this);
}

void ListBox::update_scroll_bar()
{
    const bool overflows = GetOptimalHeight() > mHeight;
    if (overflows && !impl_->scroll_bar)
    {
        // create_scroll_bar is virtual and returns a detached bar; attach then gives it its place,
        // range and list.
        impl_->scroll_bar = create_scroll_bar();
        impl_->scroll_bar->attach(this);
    }
    else if (!overflows && impl_->scroll_bar)
        impl_->scroll_bar.reset();
}

std::shared_ptr<ScrollBar> ListBox::create_scroll_bar()
{
    return std::make_shared<ScrollBar>(impl_->path + "/scrollbar");
}

void ListBox::on_list_click(int index)
{
    MarkAreaDirty();
    // The selection moves before the callback runs, so a listener that asks for it gets the
    // clicked line.
    SetSelect(index);
    if (impl_->click_listener)
        impl_->click_listener(index);
}

void ListBox::on_list_double_click(int index)
{
    if (impl_->double_click_listener)
        impl_->double_click_listener(index);
}

void ListBox::on_list_hilite_changed(int, int)
{
    MarkAreaDirty();
}

void ListBox::MouseLeave()
{
    ListWidget::MouseLeave();
    MarkAreaDirty();
}

void ListBox::Draw(Zest::Graphics* g)
{
    // The image goes first, so that the lines land on top of it.
    if (impl_->background)
        g->DrawImage(impl_->background, 0, 0);
    ListWidget::Draw(g);
}

} // namespace tavok::lumo
