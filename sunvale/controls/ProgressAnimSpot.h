#pragma once

#include "sunvale/controls/ProgressGlass.h"
#include "tavok/math/Point2.h"
#include "zest/graphics/MemoryImage.h"

#include <string>

namespace tavok::sunvale
{

// The progress glass: a bar in two segments, the progress reached (from the skin image the
// "image" property names) and the part a pending gain adds (from the "image_next" picture),
// under the glass picture. Each bar is the last frame of its strip of "rows" frames.
class ProgressAnimSpot : public ProgressGlass
{
public:
    // Throws the skin's error when "image" names no image resource.
    ProgressAnimSpot(lumo::Control* owner, const std::string& name);
    ~ProgressAnimSpot() override;

    // Kept only; drawing does not use it.
    void set_progress_image(Zest::Image* image) { progress_image_ = image; }
    const math::Point2<int>& bar_position() const { return bar_position_; }

protected:
    void on_draw(Zest::Graphics* g) override;

private:
    math::Point2<int> bar_position_;
    Zest::MemoryImage current_bar_;
    Zest::MemoryImage next_bar_;
};

} // namespace tavok::sunvale
