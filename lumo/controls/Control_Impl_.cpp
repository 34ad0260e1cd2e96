/*
 * Passes the framework's widget calls on to the hooks of the owning control. Every handler except
 * Draw runs the Widget version first, so a hook runs after the framework has handled the same
 * call; Draw calls the hook alone. Raw button numbers and click counts are sorted here into the
 * select, open and context hooks.
 */
#include "lumo/controls/Control_Impl_.h"

#include "lumo/controls/Control.h"
#include "lumo/controls/Tooltip.h"
#include "lumo/properties/ControlPropertyHolder.h"
#include "tavok/diag/ProfileScope.h"
#include "zest/app/ZestAppBase.h"
#include "zest/graphics/MemoryImage.h"

namespace tavok::lumo
{
namespace
{
constexpr int left_button = 0;
constexpr int right_button = 1;

// The frame clock's default update length, used while no application runs.
constexpr int default_update_ms = 10;

float update_seconds()
{
    // Whole milliseconds turned into seconds: the default of 10 gives 0.01.
    const int milliseconds = Zest::gApp ? Zest::gApp->frame.frameTimeMs : default_update_ms;
    return static_cast<float>(milliseconds) / 1000.0f;
}
} // namespace

Control_Impl_::Control_Impl_(Control& owner) : owner(owner) {}

// Defined here, where the types behind the unique_ptr members are complete, as their deletion
// needs.
Control_Impl_::~Control_Impl_() = default;

void Control_Impl_::Update()
{
    const ProfileScope scope("Control_Impl_::Update()");
    Widget::Update();
    // Read after the base update, so a change of the flag made there already counts.
    if (!mDisabled)
        owner.on_calculate(update_seconds());
}

void Control_Impl_::Draw(Zest::Graphics* graphics)
{
    const ProfileScope scope("Control_Impl_::Draw()");
    owner.on_draw(graphics);
}

void Control_Impl_::MouseMove(int x, int y)
{
    Widget::MouseMove(x, y);
    owner.on_mouse_move(x, y);
}

void Control_Impl_::MouseEnter()
{
    Widget::MouseEnter();
    owner.on_mouse_enter();
}

void Control_Impl_::MouseLeave()
{
    Widget::MouseLeave();
    owner.on_mouse_leave();
}

void Control_Impl_::MouseDownButton(int x, int y, int button, int clicks)
{
    Widget::MouseDownButton(x, y, button, clicks);
    // Only counts of exactly 1 and 2 reach a hook; a third quick click ends with the base call.
    if (button == left_button && clicks == 1)
        owner.on_select_press(x, y);
    else if (button == left_button && clicks == 2)
        owner.on_open(x, y);
    else if (button == right_button && clicks == 1)
        owner.on_context_press(x, y);
    else if (button == right_button && clicks == 2)
        owner.on_context_open(x, y);
}

void Control_Impl_::MouseUpButton(int x, int y, int button, int clicks)
{
    Widget::MouseUpButton(x, y, button, clicks);
    // The release that ends a double click has no hook, so on_open is not followed by
    // on_select_release.
    if (clicks != 1)
        return;
    if (button == left_button)
        owner.on_select_release(x, y);
    else if (button == right_button)
        owner.on_context_release(x, y);
}

} // namespace tavok::lumo
