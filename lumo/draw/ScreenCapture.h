#pragma once

#include <memory>

namespace Zest
{
class MemoryImage;
}

namespace tavok::lumo
{

// Copies what is on screen into the destination, which must have the application's screen
// size; throws a runtime error otherwise.
void capture_screen(Zest::MemoryImage* destination);
// A new image of the screen size with a fresh drawing of every visible widget.
std::shared_ptr<Zest::MemoryImage> render_widgets_image();

} // namespace tavok::lumo
