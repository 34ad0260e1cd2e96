#pragma once

#include "lumo/screens/PushScreenEffect.h"

#include <memory>

namespace Zest
{
class Image;
} // namespace Zest

namespace tavok::sunvale
{

class App;

// The push transition of the menu screens: the screen below darkens by the new screen's dim
// while a still picture of the new screen fades in at the centre. Time runs only across drawn
// frames, so a fade never skips its frames when updates outpace the display.
class FaderPushScreenEffect : public lumo::PushScreenEffect
{
public:
    FaderPushScreenEffect(lumo::BasicScreen& screen, App& app, float duration_seconds);
    ~FaderPushScreenEffect() override;

    // Drops the picture.
    void end() override;
    // Takes the picture of the screen's controls and starts at 0, which the first drawn frame shows.
    void start() override;
    // Advances after a drawn frame only; true while the fade runs.
    bool update() override;
    void draw(Zest::Graphics* graphics) override;

    float progress() const { return progress_; }

private:
    App& app_;
    float tick_;
    std::shared_ptr<Zest::Image> picture_;
    bool drawn_ = false;
    float progress_ = 0;
    float rate_;
};

} // namespace tavok::sunvale
