#pragma once

#include "lumo/screens/InactiveScreenDrawer.h"

#include <memory>
#include <string>

namespace Zest
{
class MemoryImage;
} // namespace Zest

namespace tavok::lumo
{

// A covered screen turning grey: in the first update in which the screen is not on top it takes
// a grey snapshot of it, then draws the snapshot with an opacity that rises from 0 to 255 in
// "alpha_inc_time" seconds. The snapshot goes when the screen is on top again.
class InactiveScreenDrawer_BlackAndWhite : public InactiveScreenDrawer
{
public:
    // Reads "alpha_inc_time" (default 1 second) of the node in the common skin.
    InactiveScreenDrawer_BlackAndWhite(BasicScreen& screen, const std::string& node);

    void on_calculate(float seconds) override;
    void on_draw(Zest::Graphics* graphics) override;
    bool covers_screen() const override;

    virtual void calculate_inactive(float seconds);
    virtual void draw_inactive(Zest::Graphics* graphics);

    // The snapshot's opacity, 0 to 255.
    float alpha() const { return alpha_; }
    float alpha_inc_time() const { return alpha_inc_time_; }
    const Zest::MemoryImage* screen_image() const { return screen_image_.get(); }

private:
    std::shared_ptr<Zest::MemoryImage> screen_image_;
    float alpha_ = 0;
    float alpha_inc_time_;
};

} // namespace tavok::lumo
