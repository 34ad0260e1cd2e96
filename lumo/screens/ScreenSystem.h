#pragma once

#include "lumo/screens/Background3D.h"
#include "tavok/screens/ScreenSystem.h"

#include <cstdint>
#include <memory>

namespace Zest
{
class WidgetManager;
} // namespace Zest

namespace tavok::lumo
{

class Input;
class ResourceManager;
class Tooltip;
struct ScreenSystem_Impl_;

// The engine's screen stack: a pushed screen's root control enters the widget tree and leaves
// it when the screen is popped. It holds the input converter that turns the window's messages
// into the controls' events, counts the modal screens in the stack and passes a few requests
// of the screens on to the application. The game derives its own.
class ScreenSystem : public screens::ScreenSystem
{
public:
    ScreenSystem(Zest::WidgetManager& widget_manager, ResourceManager& resource_manager);
    ~ScreenSystem() override;

    Zest::WidgetManager& widget_root() const;
    ResourceManager& resource_manager() const;

    // One window message for the input converter, which turns it into the screens' events.
    virtual void input(uint32_t message, uint32_t wparam, int32_t lparam);
    // The cursor position and the keys held, as the converter keeps them.
    const Input& input_state() const;

    // The application's cursor id; set only when it differs.
    int cursor() const;
    void set_cursor(int id);
    void set_display_mode(bool windowed, bool with_3d);
    bool supports_3d() const;
    // The tooltip as the widget root's popup, in place of any other popup.
    void show_tooltip(const std::shared_ptr<Tooltip>& tooltip);
    // Removes the popup only when a tooltip is remembered.
    void hide_tooltip();

    // Screens pushed modally and not yet popped.
    int modal_count() const;

    // Where screens find their 3D backgrounds: the common skin's a3d animations unless replaced.
    void set_background_3d_source(Background3DSource source);
    const Background3DSource& background_3d_source() const;

    void on_push_screen(screens::Screen* screen) override;
    void on_push_modal_screen(screens::Screen* screen) override;
    void on_pop_screen() override;

    ScreenSystem_Impl_& impl() const { return *impl_; }

private:
    std::unique_ptr<ScreenSystem_Impl_> impl_;
};

} // namespace tavok::lumo
