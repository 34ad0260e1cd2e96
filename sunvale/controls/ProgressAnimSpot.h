#pragma once

#include "lumo/spots/BasicSpot.h"
#include "tavok/math/Point2.h"
#include "zest/graphics/MemoryImage.h"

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

// The progress glass: a bar in two segments, the progress reached (from the skin image the
// "image" property names) and the part a pending gain adds (from the "image_next" picture),
// under the glass picture. Each bar is the last frame of its strip of "rows" frames.
class ProgressAnimSpot : public lumo::BasicSpot
{
public:
    // Throws the skin's error when "image" names no image resource.
    ProgressAnimSpot(lumo::Control* owner, const std::string& name);
    ~ProgressAnimSpot() override;

    void set_progress(float progress) { progress_ = progress; }
    void set_next_progress(float progress) { next_progress_ = progress; }
    void reset_next_progress() { next_progress_ = progress_; }
    // Kept only; drawing does not use it.
    void set_progress_image(Zest::Image* image) { progress_image_ = image; }

    float progress() const { return progress_; }
    float next_progress() const { return next_progress_; }
    const math::Point2<int>& bar_position() const { return bar_position_; }

protected:
    void on_draw(Zest::Graphics* g) override;

private:
    float progress_ = 0;
    float next_progress_ = 0;
    Zest::Image* glass_ = nullptr;          // not owned, may be null
    Zest::Image* progress_image_ = nullptr; // not owned, may be null
    std::unique_ptr<lumo::PropertySpotHolder> holder_;
    math::Point2<int> bar_position_;
    Zest::MemoryImage current_bar_;
    Zest::MemoryImage next_bar_;
};

} // namespace tavok::sunvale
