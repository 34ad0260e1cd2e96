#include "lumo/screens/BasicScreen.h"

#include "lumo/controls/Control_Impl_.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenEffect.h"
#include "lumo/screens/ScreenEffectControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/statics/StaticFillRect.h"
#include "tavok/diag/ProfileScope.h"
#include "tavok/error/ReportThrow.h"
#include "zest/widget/WidgetManager.h"

namespace tavok::lumo
{

namespace
{
// Every framework widget flag: off for an inactive screen's controls.
constexpr uint32_t all_widget_flags = 63;
// On for an active screen's controls: all but marking them dirty at every update, so that a
// still screen is neither drawn nor presented again; what animates marks itself dirty.
constexpr uint32_t active_widget_flags = all_widget_flags & ~Zest::WidgetFlag_MarkDirty;
// The dim of a screen with no modal screen under it, shared out as more are stacked.
constexpr int full_dim_alpha = 128;
} // namespace

struct BasicScreen_Impl_
{
    BasicScreen_Impl_(BasicScreen& owner, const std::string& path) : owner(owner), screen_skin_path(path) {}

    ScreenSystem& system() const { return owner.screen_system(); }
    Zest::WidgetManager& root() const { return system().widget_root(); }

    // Puts the effect in front of the screen and hides the screen until it ends.
    void start(ScreenEffect*& running, ScreenEffect* effect)
    {
        running = effect;
        if (!effect)
            return;
        root().AddWidget(effect_control->impl());
        effect_control->set_effect(effect);
        effect->set_control(effect_control.get());
        owner.hide();
        effect->start();
        effect->set_running(true);
        effect_control->mark_dirty();
    }

    // One step of a running effect; false once it has ended. The effect changes what it draws
    // with every step, so its control is drawn again.
    bool advance(ScreenEffect* running)
    {
        if (!running->update())
            return false;
        effect_control->mark_dirty();
        return true;
    }

    // Takes the effect control out of the root and forgets the effect, ending it unless it is
    // going away itself.
    void stop(ScreenEffect*& running, bool call_end)
    {
        ScreenEffect* effect = running;
        running = nullptr;
        root().RemoveWidget(effect_control->impl());
        effect->set_running(false);
        if (call_end)
            effect->end();
    }

    void set_overlay_alpha(int alpha)
    {
        overlay->set_color(Zest::Color(0, 0, 0, alpha));
        dim_alpha = static_cast<float>(alpha) / 255.0f;
    }

    BasicScreen& owner;
    std::string screen_skin_path;
    std::unique_ptr<StaticFillRect> overlay;
    std::unique_ptr<ScreenControl> control;
    float dim_alpha = 0;
    ScreenEffect* show_effect = nullptr;
    std::unique_ptr<ScreenEffectControl> effect_control;
    ScreenEffect* hide_effect = nullptr;
};

BasicScreen::BasicScreen(ScreenSystem& system, const std::string& screen_skin_path)
    : Screen(system), impl_(std::make_unique<BasicScreen_Impl_>(*this, screen_skin_path))
{
    if (!screen_skin_path.empty())
    {
        ProfileScope scope("BasicScreen_Impl_() skin().load_resources(screen_skin_path)");
        skin()->load_resources(screen_skin_path);
    }
    impl_->control = std::make_unique<ScreenControl>(screen_skin_path, *this);

    const math::Dimensions2<int> size = screen_size();
    impl_->overlay = std::make_unique<StaticFillRect>("");
    impl_->overlay->set_fill_rect(Zest::Rect(0, 0, size.width(), size.height()));
    impl_->set_overlay_alpha(full_dim_alpha / (system.modal_count() + 1));
    impl_->overlay->hide();

    impl_->effect_control = std::make_unique<ScreenEffectControl>();
    impl_->effect_control->set_position({0, 0});
    impl_->effect_control->set_dimensions(size);
}

BasicScreen::~BasicScreen()
{
    ProfileScope scope("BasicScreen_Impl_::~BasicScreen_Impl_()");
    BasicScreen_Impl_& impl = *impl_;
    // An effect outlives a screen that dies while it runs: it is ended here, not left running.
    if (impl.show_effect)
        impl.stop(impl.show_effect, true);
    if (impl.hide_effect)
        impl.stop(impl.hide_effect, true);
    impl.root().RemoveWidget(impl.effect_control->impl());
    if (impl.root().HasWidget(impl.overlay->impl()))
        impl.root().RemoveWidget(impl.overlay->impl());
    impl.control.reset();
    // At exit the skins may already be released.
    if (!impl.screen_skin_path.empty())
        if (Skin* language_skin = skin())
            language_skin->unload_resources(impl.screen_skin_path);
}

ScreenSystem& BasicScreen::screen_system() const
{
    return static_cast<ScreenSystem&>(Screen::screen_system());
}

ScreenControl& BasicScreen::control() const
{
    if (!impl_->control)
        throw_logic_error(SourceLocation{"..\\src\\tavok\\lumo\\gui\\BasicScreen", 169,
                                         "tavok::lumo::BasicScreen::control"},
                          "There is no control installed.");
    return *impl_->control;
}

const std::string& BasicScreen::skin_path() const
{
    return impl_->screen_skin_path;
}

math::Dimensions2<int> BasicScreen::control_size() const
{
    return control().dimensions();
}

void BasicScreen::set_dim_alpha(float fraction)
{
    impl_->set_overlay_alpha(static_cast<int>(fraction * 255.0f + 0.5f));
}

float BasicScreen::dim_alpha() const
{
    return impl_->dim_alpha;
}

void BasicScreen::set_visible(bool visible)
{
    if (is_modal())
        impl_->overlay->set_visible(visible);
    control().set_visible(visible);
}

void BasicScreen::start_hide_effect()
{
    impl_->start(impl_->hide_effect, hide_effect());
}

bool BasicScreen::show_effect_running() const
{
    return impl_->show_effect != nullptr;
}

void BasicScreen::start_show_effect()
{
    impl_->start(impl_->show_effect, show_effect());
}

void BasicScreen::on_activate()
{
    if (is_modal() && !impl_->show_effect)
        impl_->overlay->set_visible(true);
    control().impl()->mWidgetFlagsMod = Zest::FlagChange{active_widget_flags, 0};
}

void BasicScreen::on_deactivate()
{
    if (impl_->show_effect)
    {
        impl_->stop(impl_->show_effect, true);
        set_visible(true);
    }
    if (is_modal())
        impl_->overlay->hide();
    control().impl()->mWidgetFlagsMod = Zest::FlagChange{0, all_widget_flags};
}

void BasicScreen::on_enter()
{
    screen_system().set_cursor(0);
    control().set_centred(is_modal());
    // A modal screen lets the screen under it show through: when it is drawn again, so is what
    // lies under it, or it would be drawn over its own last picture.
    control().impl()->mHasAlpha = is_modal();
}

void BasicScreen::on_calculate()
{
    // Asked before the subclass's step: the step that ends the motion is drawn too.
    if (in_motion())
        control().mark_dirty();
    if (impl_->show_effect && !impl_->advance(impl_->show_effect))
    {
        impl_->stop(impl_->show_effect, true);
        set_visible(true);
        on_show_effect_finished();
    }
    if (impl_->hide_effect && !impl_->advance(impl_->hide_effect))
    {
        impl_->stop(impl_->hide_effect, true);
        on_hide_effect_finished();
        hide();
        screen_system().pop_screen();
    }
}

void BasicScreen::attach_overlay()
{
    impl_->root().AddWidget(impl_->overlay->impl());
}

void BasicScreen::detach_overlay()
{
    impl_->root().RemoveWidget(impl_->overlay->impl());
}

void BasicScreen::forget_effect(ScreenEffect& effect)
{
    if (impl_->effect_control->effect() == &effect)
        impl_->effect_control->set_effect(nullptr);
    if (impl_->show_effect == &effect)
    {
        impl_->stop(impl_->show_effect, false);
        set_visible(true);
    }
    if (impl_->hide_effect == &effect)
    {
        impl_->stop(impl_->hide_effect, false);
        set_visible(true);
    }
}

} // namespace tavok::lumo
