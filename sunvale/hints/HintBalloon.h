#pragma once

#include "lumo/controls/Tooltip.h"
#include "tavok/math/Point2.h"

#include <optional>
#include <string>

namespace tavok::lumo
{
class BasicScreen;
} // namespace tavok::lumo

namespace tavok::sunvale
{

// A tutorial balloon that tells the log where it is drawn, so that a scripted player can keep its
// clicks off it: a line when it shows at a new place or on another screen, giving its rectangle,
// the screen under it, the button that answers it and the point it is about; a line when it goes.
class HintBalloon : public lumo::Tooltip
{
public:
    // The hint's name, and the common-skin node of its frame.
    HintBalloon(std::string name, const std::string& frame_path);
    ~HintBalloon() override;

    const std::string& name() const { return name_; }
    // The control that answers the hint (not owned; a child of the balloon), or null.
    void set_answer(const lumo::Control* button) { answer_ = button; }
    // The point on the screen the hint is about.
    void set_subject(const math::Point2<int>& point) { subject_ = point; }

    void on_draw(Zest::Graphics* graphics) override;
    void on_visibility_changed() override;

private:
    // Where the balloon is drawn, on the screen it lies on (null outside every screen).
    std::string place(const lumo::BasicScreen* screen) const;
    void log_gone();

    std::string name_;
    const lumo::Control* answer_ = nullptr;
    std::optional<math::Point2<int>> subject_;
    // What the last "shown" line said; empty while the balloon is not shown.
    std::string logged_;
};

} // namespace tavok::sunvale
