/*
 * Plays a queue of logos by an exchange between stepping and drawing. on_calculate takes time off
 * the current phase and marks the control dirty; on_draw paints the background and the front logo,
 * then moves to the next phase if the time has run out. The drawn flag links the two: no time
 * passes until the previous step has been painted. Clicks and key presses go to a child control
 * that can empty the queue, and with an empty queue each further step calls the finished
 * listeners.
 */
#include "lumo/screens/LogoFaderScreen.h"

#include "lumo/events/KeyPressEvent.h"
#include "lumo/events/SelectPressEvent.h"
#include "lumo/screens/ImageLogoFaderObject.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/skin/SkinGlobals.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <deque>
#include <vector>

namespace tavok::lumo
{

namespace
{

// phase() returns these values unchanged as plain integers, so renumbering them changes what its
// callers see.
enum Phase : int
{
    not_started = 0,
    fading_in = 1,
    showing = 2,
    fading_out = 3,
};

std::shared_ptr<Zest::MemoryImage> screen_filled(const Zest::Color& color)
{
    const math::Dimensions2<int> size = screen_size();
    auto image = std::make_shared<Zest::MemoryImage>();
    image->Create(size.width(), size.height());
    image->ClearBits();
    image->FillRect(Zest::Rect(0, 0, size.width(), size.height()), color, 0);
    return image;
}

// Catches the player's clicks and key presses for the logo screen.
class CancelControl : public Control
{
public:
    CancelControl(Control* parent, std::function<void()> skip) : Control(parent, ""), skip_(std::move(skip))
    {
    }

    EventAcceptance accepts_event(const events::Event* event) override
    {
        const bool wanted =
            dynamic_cast<const SelectPressEvent*>(event) || dynamic_cast<const KeyPressEvent*>(event);
        return EventAcceptance{static_cast<uint8_t>(wanted)};
    }
    EventProcessing process_event(const events::Event* event) override
    {
        skip_();
        return Control::process_event(event);
    }

private:
    std::function<void()> skip_;
};

} // namespace

struct LogoFaderScreen::Impl
{
    explicit Impl(LogoFaderScreen& owner)
        : owner(owner), background(screen_filled(Zest::Color(0, 0, 0))),
          cancel(&owner.control(), [this] { skip(); })
    {
    }

    // Reached from a skip, from the end of the last logo and from each step that finds the queue
    // empty. A listener can therefore run more than once and has to tolerate it.
    void notify_finished() const
    {
        // A copy: a callback may replace the callbacks.
        const std::vector<std::function<void()>> callbacks = finished;
        for (const auto& callback : callbacks)
            if (callback)
                callback();
    }

    void skip()
    {
        if (!skippable)
            return;
        // With the queue empty and the phase reset, on_draw paints just the background from here
        // on.
        logos.clear();
        phase = not_started;
        notify_finished();
    }

    // Logos with nothing to show are passed over; the next one starts from its fade-in.
    void drop_ended_logos()
    {
        bool dropped = false;
        // This poll is also what moves a FlashLogoFaderObject's movie on, since its has_ended runs
        // the widget's update.
        while (!logos.empty() && logos.front()->has_ended())
        {
            logos.pop_front();
            dropped = true;
        }
        if (dropped)
            phase = not_started;
    }

    // Opacity of the front logo, from the time left in its phase. With a fade time of 2 and 1.5
    // left, fading in gives 0.5 / 2 = 0.25 and fading out 0.75. The last step of a phase can push
    // time_left below 0: fading in then exceeds 1 and is capped, while fading out turns negative,
    // which on_draw treats as nothing to draw.
    float opacity() const
    {
        float value = 0;
        switch (phase)
        {
        case fading_in:
            value = (fade_time - time_left) / fade_time;
            break;
        case showing:
            value = 1;
            break;
        case fading_out:
            value = 1 - (fade_time - time_left) / fade_time;
            break;
        default:
            break;
        }
        return value > 1 ? 1 : value;
    }

    // Moves on when the phase's time is used up. The new time is set, not added, so an overshoot
    // is not carried over: a fade of 2 seconds in steps of 0.032 ends at the 63rd step, with about
    // -0.016 left, and the next phase still gets its full length.
    void advance_phase()
    {
        if (logos.empty() || time_left > 0)
            return;
        switch (phase)
        {
        case fading_in:
            phase = showing;
            time_left = show_time;
            break;
        case showing:
            phase = fading_out;
            time_left = fade_time;
            break;
        case fading_out:
            logos.pop_front();
            if (!logos.empty())
            {
                phase = fading_in;
                time_left = fade_time;
            }
            else
            {
                phase = not_started;
                notify_finished();
            }
            break;
        default:
            break;
        }
    }

    LogoFaderScreen& owner;
    std::deque<std::shared_ptr<LogoFaderObject>> logos;
    std::shared_ptr<Zest::MemoryImage> background;
    float show_time = 2.0f;
    float fade_time = 2.0f;
    float time_left = 0;
    // Starts true so that the first step need not wait for a frame.
    bool drawn = true;
    int phase = not_started;
    bool skippable = true;
    float time_step = 0.032f;
    std::vector<std::function<void()>> finished;
    // Its parent is the screen's root control, which the BasicScreen base has built before Impl is
    // made.
    CancelControl cancel;
};

// The empty skin path gives the root control no background to take a size from, so the size is set
// here.
LogoFaderScreen::LogoFaderScreen(ScreenSystem& system) : BasicScreen(system, "")
{
    const math::Dimensions2<int> size = screen_size();
    control().set_position({0, 0});
    control().set_dimensions(size);
    impl_ = std::make_unique<Impl>(*this);
    impl_->cancel.set_dimensions(size);
}

LogoFaderScreen::~LogoFaderScreen() = default;

void LogoFaderScreen::set_show_time(float seconds)
{
    impl_->show_time = seconds;
}

void LogoFaderScreen::set_fade_time(float seconds)
{
    impl_->fade_time = seconds;
}

void LogoFaderScreen::set_time_step(float seconds)
{
    impl_->time_step = seconds;
}

void LogoFaderScreen::set_background_color(const Zest::Color& color)
{
    impl_->background = screen_filled(color);
}

void LogoFaderScreen::set_finished_listener(std::function<void()> listener)
{
    impl_->finished.clear();
    add_finished_listener(std::move(listener));
}

void LogoFaderScreen::add_finished_listener(std::function<void()> listener)
{
    impl_->finished.push_back(std::move(listener));
}

void LogoFaderScreen::set_skippable(bool skippable)
{
    impl_->skippable = skippable;
}

// A null picture still takes its full turn: its logo object draws nothing but does not report an
// end.
void LogoFaderScreen::add_image_logo(std::shared_ptr<Zest::Image> image)
{
    add_logo(std::make_shared<ImageLogoFaderObject>(std::move(image)));
}

void LogoFaderScreen::add_logo(std::shared_ptr<LogoFaderObject> logo)
{
    // The pointer must not be null, because drop_ended_logos and on_draw call through it
    // unchecked.
    impl_->logos.push_back(std::move(logo));
}

int LogoFaderScreen::phase() const
{
    return impl_->phase;
}

int LogoFaderScreen::logo_count() const
{
    return static_cast<int>(impl_->logos.size());
}

void LogoFaderScreen::on_calculate()
{
    Impl& d = *impl_;
    d.drop_ended_logos();
    if (d.logos.empty())
    {
        d.notify_finished();
        return;
    }
    if (!d.drawn)
        return;
    d.drawn = false;
    if (d.phase == not_started)
    {
        d.phase = fading_in;
        d.time_left = d.fade_time;
    }
    // The first step already counts: with the default times the first frame has opacity 0.032 / 2
    // = 0.016.
    d.time_left -= d.time_step;
    // Without the mark a still screen might not be drawn, drawn would stay false and the queue
    // would stand still.
    control().mark_dirty();
}

void LogoFaderScreen::on_draw(Zest::Graphics* graphics)
{
    Impl& d = *impl_;
    d.drawn = true;
    graphics->DrawImage(d.background.get(), 0, 0);
    if (d.phase == not_started || d.logos.empty())
        return;
    if (const float opacity = d.opacity(); opacity > 0)
        d.logos.front()->draw(graphics, opacity);
    // Comes last because it can remove the logo just painted and run the finished listeners.
    d.advance_phase();
}

} // namespace tavok::lumo
