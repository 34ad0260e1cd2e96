#pragma once

namespace tavok::lumo
{
class Control;
} // namespace tavok::lumo

namespace tavok::sunvale
{

// Sizes the control to reach the right and bottom edges of its widget's farthest children;
// (0, 0) without children.
void size_to_children(lumo::Control& control);

} // namespace tavok::sunvale
