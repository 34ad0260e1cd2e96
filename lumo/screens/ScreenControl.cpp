/*
 * Paints a screen's background, passes unconsumed input to the screen's hooks and drives the
 * background's animation. The constructor picks the picture from the 3D source or the skin;
 * on_calculate advances an animated one and marks what changed, and on_draw paints it before
 * handing over to the screen. Much depends on whether the screen is on top: only then do the press
 * and key hooks run, and a covered screen stops painting once its inactive drawer hides it.
 */
#include "lumo/screens/ScreenControl.h"

#include "lumo/controls/Control_Impl_.h"
#include "lumo/events/KeyPressEvent.h"
#include "lumo/events/SelectPressEvent.h"
#include "lumo/events/events/Event.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/InactiveScreenDrawer.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"
#include "zest/widget/WidgetManager.h"

namespace tavok::lumo
{

namespace
{
constexpr int enter_key = 13;
constexpr int escape_key = 27;
} // namespace

struct ScreenControl::Impl
{
    Impl(const std::string& path, BasicScreen& screen) : path(path), screen(screen) {}

    std::string path;
    BasicScreen& screen;
    // Borrowed. background_image keeps the picture alive when it came from the renderer or the
    // "background-image" node; otherwise its owner is elsewhere.
    Zest::Image* background = nullptr;
    std::unique_ptr<Background3D> renderer;
    std::shared_ptr<Zest::Image> background_image;
    bool centred = false;
    std::shared_ptr<InactiveScreenDrawer> inactive_drawer;
    // The common skin has been asked for a drawer: its answer stands, and asking costs lookups.
    bool inactive_drawer_asked = false;
};

ScreenControl::ScreenControl(const std::string& path, BasicScreen& screen)
    : Control(path), impl_(std::make_unique<Impl>(path, screen))
{
    set_up_background();
}

ScreenControl::~ScreenControl()
{
    // Takes the widget out of the root before it is destroyed, so that the root keeps no pointer
    // to it. The screen must still be able to answer screen_system() at this point.
    impl_->screen.screen_system().widget_root().RemoveWidget(impl());
}

// Picks the first background that is there: the 3D source's renderer, then a "background-image"
// node with a path, then the plain "background" image, which may be null. A source that returns no
// renderer falls through to the skin.
void ScreenControl::set_up_background()
{
    Impl& d = *impl_;
    if (d.path.empty())
        return;
    if (const Background3DSource& source = d.screen.screen_system().background_3d_source())
        d.renderer = source(d.path + "/backgroundA3D-image");
    if (d.renderer)
    {
        // The renderer's picture also serves as the ordinary background: it gives the control its
        // size, and on_draw paints it when the renderer has no animation.
        d.background_image = d.renderer->image();
        d.background = d.background_image.get();
    }
    else if (const std::string node = d.path + "/background-image"; skin()->attribute_exist(node, "path"))
    {
        d.background_image = skin()->image_at(node);
        d.background = d.background_image.get();
    }
    else
    {
        d.background = skin()->image_or_null(d.path + "/background");
    }
    // A size that is already set is kept, and on_draw stretches the picture to it.
    if (d.background && dimensions() == math::Dimensions2<int>(0, 0))
        set_dimensions({d.background->GetWidth(), d.background->GetHeight()});
}

// Takes no ownership, so the image has to outlive its use here. The control keeps its size, and a
// renderer with animation still takes precedence in on_draw.
void ScreenControl::set_background(Zest::Image* image)
{
    impl_->background = image;
    mark_dirty();
}

Zest::Image* ScreenControl::background() const
{
    return impl_->background;
}

const std::string& ScreenControl::path() const
{
    return impl_->path;
}

BasicScreen& ScreenControl::screen() const
{
    return impl_->screen;
}

void ScreenControl::set_centred(bool centred)
{
    impl_->centred = centred;
    if (!centred)
        return;
    const math::Dimensions2<int> screen = screen_size();
    const math::Dimensions2<int> size = dimensions();
    // Worked out once, from the size at the time of the call: a control 300 wide on a screen 800
    // wide goes to 400 - 150 = 250. A later change of size needs another call.
    set_position({screen.width() / 2 - size.width() / 2, screen.height() / 2 - size.height() / 2});
}

InactiveScreenDrawer* ScreenControl::inactive_drawer() const
{
    return impl_->inactive_drawer.get();
}

Control::ScreenRole ScreenControl::screen_role() const
{
    return impl_->screen.is_top_screen() ? ScreenRole::top : ScreenRole::covered;
}

// Takes every event; process_event sorts out which ones matter.
EventAcceptance ScreenControl::accepts_event(const events::Event*)
{
    return EventAcceptance::yes();
}

EventProcessing ScreenControl::process_event(const events::Event* event)
{
    BasicScreen& screen = impl_->screen;
    const bool top = screen.is_top_screen();
    // Answered before the hooks run: a hook may close and destroy the screen.
    const EventProcessing answer{static_cast<uint8_t>(screen.is_modal() || top)};
    // An event that already has a processor was consumed by a control, so the hooks do not see it.
    if (!top || event->processor())
        return answer;
    if (dynamic_cast<const SelectPressEvent*>(event))
        screen.on_select_press();
    else if (const auto* key = dynamic_cast<const KeyPressEvent*>(event))
    {
        if (key->key_code() == enter_key)
            screen.on_enter_key();
        else if (key->key_code() == escape_key)
            screen.on_escape();
    }
    return answer;
}

void ScreenControl::on_calculate(float seconds)
{
    Control::on_calculate(seconds);
    Impl& d = *impl_;
    if (d.renderer && d.renderer->has_animation())
    {
        d.renderer->advance_time(seconds);
        // Only what moved is drawn again; a picture that changed nothing is not drawn at all.
        // Under another screen the covering screens and their dimming draw over it whole.
        const std::optional<math::Rect<int>> area =
            d.screen.is_top_screen() ? d.renderer->changed_area() : std::nullopt;
        // No value means the whole control is marked, either because the screen is covered or
        // because the renderer named no area. A value holding an empty rectangle means that
        // nothing changed.
        if (!area)
            mark_dirty();
        else if (!area->is_empty())
            mark_area_dirty(*area);
    }
    // While there is no common skin the flag stays false, so the question is put again on the next
    // step.
    if (!d.inactive_drawer_asked && common_skin())
    {
        d.inactive_drawer = create_inactive_screen_drawer(d.screen);
        d.inactive_drawer_asked = true;
    }
}

void ScreenControl::on_draw(Zest::Graphics* graphics)
{
    Impl& d = *impl_;
    // The grey copy covers the screen once it is opaque; until then the screen shows under it.
    if (!d.screen.is_top_screen() && d.inactive_drawer && d.inactive_drawer->is_enabled() &&
        d.inactive_drawer->covers_screen())
        return;
    // A renderer without animation is passed over here, and its picture is drawn below like any
    // other background.
    if (d.renderer && d.renderer->has_animation())
        d.renderer->draw(graphics);
    else if (d.background)
    {
        const math::Dimensions2<int> size = dimensions();
        if (size.width() == d.background->GetWidth() && size.height() == d.background->GetHeight())
            graphics->DrawImage(d.background, 0, 0);
        else
            graphics->DrawImage(d.background, 0, 0, size.width(), size.height());
    }
    d.screen.on_draw(graphics);
}

void ScreenControl::on_mouse_move(int x, int y)
{
    impl_->screen.on_mouse_move(x, y);
}

} // namespace tavok::lumo
