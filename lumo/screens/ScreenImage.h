#pragma once

#include <memory>

namespace Zest
{
class MemoryImage;
} // namespace Zest

namespace tavok::lumo
{

class BasicScreen;

// The screen's control tree drawn at (0, 0) into a new image of the control's size; a hidden
// control is shown for the drawing and hidden again.
std::unique_ptr<Zest::MemoryImage> create_screen_image(BasicScreen& screen);

} // namespace tavok::lumo
