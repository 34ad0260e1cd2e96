#pragma once

#include "tavok/math/Dimensions2.h"

#include <memory>
#include <string>

namespace tavok::lumo
{
class Tooltip;
} // namespace tavok::lumo

namespace tavok::sunvale
{

// Puts a tutorial balloon beside the point (x, y): up and to the left of it with its tail
// offset pixels from its right edge, mirrored to the other side when it would leave the
// application area on the left or the top, and always kept inside the area when it fits.
void place_balloon(lumo::Tooltip& balloon, int x, int y, int offset);

// The room a hint's text is laid out in: the hint's own "text_dim" under "root/tutorial/" + hint
// (a hint beside a crowded panel narrows its text to fit there), else the look's.
math::Dimensions2<int> tutorial_text_room(const std::string& hint);

// The balloon the screens build for a once-only hint: the frame "root/tutorial/baloon" around a
// text of the look "root/tutorial" gives (its room as above, "text_font", "text_color"), showing the
// skin text at the path, fitted to it. Mirrored as asked before the text goes in.
std::shared_ptr<lumo::Tooltip> make_tutorial_balloon(const std::string& text_path, bool mirror_horizontally,
                                                     bool mirror_vertically);
// The same balloon around a text made by its caller (a skin text with its numbers filled in).
std::shared_ptr<lumo::Tooltip> make_text_balloon(const std::string& text_path, const std::wstring& text,
                                                 bool mirror_horizontally, bool mirror_vertically);

} // namespace tavok::sunvale
