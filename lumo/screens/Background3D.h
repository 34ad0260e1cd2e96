#pragma once

#include "tavok/math/Rect.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Zest
{
class Graphics;
class Image;
} // namespace Zest

namespace tavok::lumo
{

// A screen's background named under its "backgroundA3D-image" node in the common skin: a 3D
// animation, or the picture the node names instead. The 3D animation code supplies it.
class Background3D
{
public:
    virtual ~Background3D() = default;

    virtual bool has_animation() const = 0;
    virtual void advance_time(float seconds) = 0;
    // The animation placed at (0, 0).
    virtual void draw(Zest::Graphics* graphics) = 0;
    // The part of what was drawn that drawing now would change, in the background's own
    // pixels: empty when nothing would, nullopt when it cannot tell (then all of it).
    virtual std::optional<math::Rect<int>> changed_area() { return std::nullopt; }
    // The picture when the node names a file that is no animation; empty otherwise.
    virtual std::shared_ptr<Zest::Image> image() const = 0;
};

// Reads a screen's "backgroundA3D-image" node; empty when the skin names no 3D background
// there, and the screen then takes the background image of its own skin.
using Background3DSource = std::function<std::unique_ptr<Background3D>(const std::string& node)>;

} // namespace tavok::lumo
