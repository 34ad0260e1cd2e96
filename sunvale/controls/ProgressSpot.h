#pragma once

#include "lumo/spots/BasicSpot.h"
#include "zest/graphics/Color.h"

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

// A plain progress glass: one bar picture drawn in two tinted segments, the progress reached
// ("progress_color") and the pending gain ("next_progress_color"), under the glass picture.
class ProgressSpot : public lumo::BasicSpot
{
public:
    ProgressSpot(lumo::Control* owner, const std::string& name);
    ~ProgressSpot() override;

    void set_progress(float progress) { progress_ = progress; }
    void set_next_progress(float progress) { next_progress_ = progress; }
    void reset_next_progress() { next_progress_ = progress_; }
    // The picture drawn as the bar; not owned, may be null.
    void set_bar_image(Zest::Image* image) { bar_ = image; }

protected:
    void on_draw(Zest::Graphics* g) override;

private:
    float progress_ = 0;
    float next_progress_ = 0;
    Zest::Image* glass_ = nullptr; // not owned, may be null
    Zest::Image* bar_ = nullptr;   // not owned, may be null
    Zest::Color progress_color_{255, 255, 255, 255};
    Zest::Color next_progress_color_{255, 0, 0, 255};
    std::unique_ptr<lumo::PropertySpotHolder> holder_;
};

} // namespace tavok::sunvale
