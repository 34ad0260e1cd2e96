#pragma once

#include "lumo/controls/Control.h"
#include "sunvale/field/Controller.h"
#include "tavok/math/Dimensions2.h"
#include "tavok/math/Point2.h"

#include <functional>
#include <memory>

namespace Zest
{
class Image;
} // namespace Zest

namespace tavok::sunvale
{

// A popup's picture growing out of the point where it was opened (or shrinking back into it)
// over its time, counted in drawn frames only. Until it is done, a control of its own over
// the host control takes every event, so the half-grown popup cannot be clicked through.
class ComeUpControlFromPointController : public Controller
{
public:
    // Takes every event offered to it.
    class AllEventsHandler : public lumo::Control
    {
    public:
        lumo::EventAcceptance accepts_event(const lumo::events::Event*) override
        {
            return lumo::EventAcceptance::yes();
        }
        lumo::EventProcessing process_event(const lumo::events::Event*) override
        {
            return lumo::EventProcessing::yes();
        }
    };

    ComeUpControlFromPointController(std::shared_ptr<Zest::Image> picture, const math::Point2<int>& from,
                                     const math::Point2<int>& to, const math::Dimensions2<int>& size,
                                     float time, std::function<void()> on_done, lumo::Control* control,
                                     bool reverse);

    void update(float seconds) override;
    void draw(Zest::Graphics* graphics) override;

    // The grown share, 0 to 1 (from 1 to 0 when reversed); a time of 0 or less is at once full.
    float share() const;
    const std::shared_ptr<AllEventsHandler>& handler() const { return handler_; }

private:
    math::Point2<int> from_;
    math::Point2<int> to_;
    math::Dimensions2<int> size_;
    lumo::Control* control_; // the host; outlives its popups
    bool reverse_;
    float time_;
    float elapsed_ = 0;
    bool drawn_ = true;
    std::shared_ptr<Zest::Image> picture_;
    std::function<void()> on_done_;
    std::shared_ptr<AllEventsHandler> handler_;
};

} // namespace tavok::sunvale
