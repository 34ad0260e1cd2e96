#pragma once

#include "lumo/screens/BasicScreen.h"
#include "tavok/math/Point2.h"
#include "tavok/math/Rect.h"

#include <functional>
#include <memory>
#include <string>

namespace Zest
{
class MemoryImage;
} // namespace Zest

namespace tavok::lumo
{
class LumoPropertyHolder;
class Tooltip;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class FaderPushScreenEffect;
class GameSession;
class HintBalloon;

// The balloon a tutorial screen shows for the hint: the frame of the common-skin node around the
// hint's text and, but for the hints closed by gathering or watering, a close button calling
// on_close. The session lets "flower" and "water" answer through the balloon.
std::shared_ptr<HintBalloon> make_hint_screen_balloon(GameSession* session, const std::string& hint,
                                                      const std::string& frame_path,
                                                      std::function<void()> on_close);
// Where the tutorial screen of the hint puts that balloon for a hint queued at the position.
math::Rect<int> hint_screen_balloon_box(const std::string& hint, const math::Point2<int>& position);

// The modal screen of one tutorial hint: the screen behind darkened but for a lit hole over the
// thing explained, and a balloon with the hint's text and, for most hints, a close button. The
// hints "flower" and "water" close when the player gathers or waters through the balloon.
class TutorialScreen : public lumo::BasicScreen
{
public:
    TutorialScreen(GameSession* session, const std::string& hint);
    ~TutorialScreen() override;

    // The point the balloon and the hole are given relative to.
    void set_balloon_position(const math::Point2<int>& position);
    void request_close() { close_requested_ = true; }

    const std::string& hint() const { return hint_; }
    const lumo::Tooltip* balloon() const { return balloon_.get(); }
    const Zest::MemoryImage& fader() const { return *fader_; }

    void on_calculate() override;
    void on_draw(Zest::Graphics* graphics) override;
    lumo::ScreenEffect* show_effect() override;

private:
    void bind_properties();
    void rebuild_balloon();
    void place_balloon_now();
    void rebuild_fader();

    GameSession* session_; // not owned
    std::string hint_;
    std::string unfade_image_path_;
    math::Point2<int> unfade_image_position_{0, 0};
    float fader_alpha_ = 0.5f;
    bool close_requested_ = false;
    std::unique_ptr<Zest::MemoryImage> fader_;
    math::Point2<int> balloon_point_{0, 0};
    int balloon_x_offset_ = 20;
    math::Point2<int> stored_position_{0, 0};
    bool has_stored_position_ = false;
    std::string balloon_base_ = "root/tutorial/baloon";
    std::shared_ptr<lumo::Tooltip> balloon_;
    std::unique_ptr<lumo::LumoPropertyHolder> hint_properties_;
    std::unique_ptr<lumo::LumoPropertyHolder> common_properties_;
    std::unique_ptr<FaderPushScreenEffect> effect_;
    // Property updaters only store while the screen is being built; it is laid out once after.
    bool built_ = false;
};

} // namespace tavok::sunvale
