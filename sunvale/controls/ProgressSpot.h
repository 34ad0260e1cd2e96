#pragma once

#include "sunvale/controls/ProgressGlass.h"
#include "zest/graphics/Color.h"

#include <string>

namespace tavok::sunvale
{

// A plain progress glass: the progress picture drawn as the bar in two tinted segments, the
// progress reached ("progress_color") and the pending gain ("next_progress_color"), under the
// glass picture.
class ProgressSpot : public ProgressGlass
{
public:
    ProgressSpot(lumo::Control* owner, const std::string& name);
    ~ProgressSpot() override;

    // The picture drawn as the bar; not owned, may be null.
    void set_bar_image(Zest::Image* image) { progress_image_ = image; }

protected:
    void on_draw(Zest::Graphics* g) override;

private:
    Zest::Color progress_color_{255, 255, 255, 255};
    Zest::Color next_progress_color_{255, 0, 0, 255};
};

} // namespace tavok::sunvale
