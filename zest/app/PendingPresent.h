#pragma once

#include "zest/graphics/Rect.h"

#include <optional>

namespace Zest
{

// What was drawn into the screen image since the window last showed it. A frame that is drawn
// but not presented (paced out) must reach the window with the next present, so the parts add up.
class PendingPresent
{
public:
    // A draw of the whole image (no part) or of one part of it.
    void NoteDrawn(const std::optional<Rect>& part);
    // The part the next present copies, none for the whole image; starts over.
    std::optional<Rect> Take();
    // The window shows the whole image now.
    void Clear();

private:
    bool whole_ = false;
    Rect area_;
};

} // namespace Zest
