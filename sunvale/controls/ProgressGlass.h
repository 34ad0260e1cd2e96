#pragma once

#include "lumo/spots/BasicSpot.h"

#include <memory>
#include <string>

namespace Zest
{
class Image;
} // namespace Zest

namespace tavok::lumo
{
class Control;
class PropertySpotHolder;
} // namespace tavok::lumo

namespace tavok::sunvale
{

// What both progress glasses share: the progress reached and the progress a pending gain will
// reach (fractions of the bar), the glass and progress pictures of the level-up folder, and the
// spot's properties under "root/level_up/progresses/" + name + "/progress".
class ProgressGlass : public lumo::BasicSpot
{
public:
    ~ProgressGlass() override;

    void set_progress(float progress) { progress_ = progress; }
    void set_next_progress(float progress) { next_progress_ = progress; }
    void reset_next_progress() { next_progress_ = progress_; }
    float progress() const { return progress_; }
    float next_progress() const { return next_progress_; }

protected:
    // The spot takes the progress picture's size as its default.
    ProgressGlass(lumo::Control* owner, const std::string& name);

    lumo::PropertySpotHolder& holder() { return *holder_; }
    // The glass on top of the bar, at the spot's own position.
    void draw_glass(Zest::Graphics* g);

    Zest::Image* progress_image_ = nullptr; // not owned, may be null

private:
    float progress_ = 0;
    float next_progress_ = 0;
    Zest::Image* glass_ = nullptr; // not owned, may be null
    std::unique_ptr<lumo::PropertySpotHolder> holder_;
};

} // namespace tavok::sunvale
