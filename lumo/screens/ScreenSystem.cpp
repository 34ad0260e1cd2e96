/*
 * Keeps the widget tree in step with the screen stack: a push attaches the screen's overlay, root
 * control and show effect, and a pop takes the control and overlay out again. Window messages pass
 * straight to the input converter, which also keeps the input state. Cursor and display requests
 * go to the global application object and have a fixed answer or no effect when there is none.
 */
#include "lumo/screens/ScreenSystem.h"

#include "lumo/a3d/AnimationBackground.h"
#include "lumo/controls/Control_Impl_.h"
#include "lumo/controls/Tooltip.h"
#include "lumo/events/InputConverter.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/ScreenControl.h"
#include "zest/app/ZestAppBase.h"
#include "zest/widget/WidgetManager.h"

namespace tavok::lumo
{

struct ScreenSystem_Impl_
{
    // The lambda captures the owner while its constructor is still running; the owner holds this
    // object, so the reference lasts as long as the converter.
    ScreenSystem_Impl_(ScreenSystem& owner, Zest::WidgetManager& widget_manager,
                       ResourceManager& resource_manager)
        : widget_manager(widget_manager), resource_manager(resource_manager),
          converter(widget_manager, [&owner] { return owner.no_pending_commands(); }), owner(owner)
    {
    }

    // The widgets of a screen that enters the stack: its overlay behind its root control, then
    // its show effect in front.
    void attach(BasicScreen& screen, bool modal)
    {
        screen.attach_overlay();
        widget_manager.AddWidget(screen.control().impl());
        if (modal)
            ++modal_count;
        // Starts after the modal count is raised, so code run by the effect finds this screen
        // already counted.
        screen.start_show_effect();
    }

    Zest::WidgetManager& widget_manager;
    ResourceManager& resource_manager;
    InputConverter converter;
    // A tooltip shown through the screen system; the converter remembers those it shows itself.
    std::shared_ptr<Tooltip> tooltip;
    int modal_count = 0;
    Background3DSource background_3d_source = a3d::AnimationBackground::from_skin;
    ScreenSystem& owner;
};

ScreenSystem::ScreenSystem(Zest::WidgetManager& widget_manager, ResourceManager& resource_manager)
    : impl_(std::make_unique<ScreenSystem_Impl_>(*this, widget_manager, resource_manager))
{
}

ScreenSystem::~ScreenSystem() = default;

Zest::WidgetManager& ScreenSystem::widget_root() const
{
    return impl_->widget_manager;
}

ResourceManager& ScreenSystem::resource_manager() const
{
    return impl_->resource_manager;
}

void ScreenSystem::input(uint32_t message, uint32_t wparam, int32_t lparam)
{
    impl_->converter.input(message, wparam, lparam);
}

const Input& ScreenSystem::input_state() const
{
    return impl_->converter.state();
}

int ScreenSystem::cursor() const
{
    return Zest::gApp ? Zest::gApp->GetCursor() : 0;
}

void ScreenSystem::set_cursor(int id)
{
    if (Zest::gApp && Zest::gApp->GetCursor() != id)
        Zest::gApp->SetCursor(id);
}

void ScreenSystem::set_display_mode(bool windowed, bool with_3d)
{
    if (Zest::gApp)
        Zest::gApp->SwitchDisplayMode(windowed, with_3d, false);
}

bool ScreenSystem::supports_3d() const
{
    // Without an application the answer is yes.
    return !Zest::gApp || Zest::gApp->Is3DAccelerationRecommended();
}

void ScreenSystem::show_tooltip(const std::shared_ptr<Tooltip>& tooltip)
{
    impl_->tooltip = tooltip;
    impl_->widget_manager.RemovePopupWidget();
    // The tooltip must not be null here, and the shared pointer stored above keeps it alive while
    // its widget is the popup.
    impl_->widget_manager.SetPopupWidget(tooltip->impl());
}

void ScreenSystem::hide_tooltip()
{
    // If neither this system nor the converter remembers a tooltip, a popup now showing is
    // something else and stays up.
    if (!impl_->tooltip && !impl_->converter.shown_tooltip())
        return;
    impl_->tooltip.reset();
    impl_->widget_manager.RemovePopupWidget();
}

int ScreenSystem::modal_count() const
{
    return impl_->modal_count;
}

void ScreenSystem::set_background_3d_source(Background3DSource source)
{
    impl_->background_3d_source = std::move(source);
}

const Background3DSource& ScreenSystem::background_3d_source() const
{
    return impl_->background_3d_source;
}

void ScreenSystem::on_push_screen(screens::Screen* screen)
{
    // A screen of another type enters the stack without widgets and is not counted.
    if (auto* basic = dynamic_cast<BasicScreen*>(screen))
        impl_->attach(*basic, false);
}

void ScreenSystem::on_push_modal_screen(screens::Screen* screen)
{
    if (auto* basic = dynamic_cast<BasicScreen*>(screen))
        impl_->attach(*basic, true);
}

void ScreenSystem::on_pop_screen()
{
    // The leaving screen must still be on top when this runs, since it is found through
    // top_screen().
    auto* screen = dynamic_cast<BasicScreen*>(top_screen());
    if (!screen)
        return;
    impl_->widget_manager.RemoveWidget(screen->control().impl());
    screen->detach_overlay();
    // Balances the increment made by the modal push, so is_modal() must still tell how the screen
    // was pushed.
    if (screen->is_modal())
        --impl_->modal_count;
    // Called last, when the screen's control and overlay are out of the tree and the count no
    // longer includes it.
    screen->on_removed();
}

} // namespace tavok::lumo
