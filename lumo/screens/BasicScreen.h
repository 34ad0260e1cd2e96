#pragma once

#include "tavok/math/Dimensions2.h"
#include "tavok/object/VitalityInformer.h"
#include "tavok/screens/Screen.h"

#include <memory>
#include <string>

namespace Zest
{
class Graphics;
} // namespace Zest

namespace tavok::lumo
{

class ScreenControl;
class ScreenEffect;
class ScreenSystem;
struct BasicScreen_Impl_;

// The base of every screen: a stack element tied to a skin path, a root control that draws the
// skinned background and the screen's controls, a dim overlay shown under a modal screen, and
// the show and hide effects. Subclasses override the hooks.
class BasicScreen : public screens::Screen, public VitalityInformer
{
public:
    // Loads the skin's resources of the path (a failure leaves with the skin's error), builds
    // the root control, and dims by how many modal screens the stack holds now.
    BasicScreen(ScreenSystem& system, const std::string& screen_skin_path);
    // Takes its widgets out of the root and unloads the skin's resources of the path.
    ~BasicScreen() override;

    ScreenSystem& screen_system() const;
    // Throws a logic error when the root control is gone (while the screen is destroyed).
    ScreenControl& control() const;
    const std::string& skin_path() const;
    math::Dimensions2<int> control_size() const;

    // The overlay's opacity as a fraction of 255.
    void set_dim_alpha(float fraction);
    float dim_alpha() const;

    // The root control, and the overlay when the screen is modal.
    void set_visible(bool visible);
    void hide() { set_visible(false); }

    // Starts the hide effect; when it ends the screen closes itself.
    void start_hide_effect();
    // Whether the show effect still runs: until it ends, the screen's controls are drawn only
    // into the effect's still picture, not on the screen.
    bool show_effect_running() const;

    void on_activate() override;
    void on_deactivate() override;
    void on_enter() override;
    // Advances the running effects; subclasses that override it call it.
    void on_calculate() override;

    // Overlay in the widget root (behind the screen's control), effect start, and the hooks a
    // screen sees after leaving the root and from its root control.
    virtual void attach_overlay();
    virtual void start_show_effect();
    virtual void detach_overlay();
    virtual void on_removed() {}
    virtual void on_escape() {}
    virtual void on_enter_key() {}
    // A left press on the top screen that no control consumed.
    virtual void on_select_press() {}
    // Drawing over the background.
    virtual void on_draw(Zest::Graphics*) {}
    virtual void on_mouse_move(int, int) {}
    // The effects a subclass owns; null for none.
    virtual ScreenEffect* show_effect() { return nullptr; }
    virtual void on_show_effect_finished() {}
    virtual ScreenEffect* hide_effect() { return nullptr; }
    virtual void on_hide_effect_finished() {}
    // Whether what the screen draws itself moves on its own now (a fade, a slide). A still
    // screen is drawn again only where something marks it, and the main loop rests meanwhile;
    // one in motion is drawn after every step, so that the motion runs to its end without input.
    virtual bool in_motion() const { return false; }

    // An effect that is going away: the screen stops it without calling its end.
    void forget_effect(ScreenEffect& effect);

    BasicScreen_Impl_& impl() const { return *impl_; }

private:
    std::unique_ptr<BasicScreen_Impl_> impl_;
};

} // namespace tavok::lumo
