#pragma once

namespace tavok::g
{
class ControlledObj;
}

namespace tavok::lumo::a3d
{

// Gives target a copy of every controller of source, under one clone registry so that what the
// controllers share (a texture animation) is copied once. The copies act on target.
void clone_controllers(const g::ControlledObj& source, g::ControlledObj& target);
// Replaces target's controllers by source's own controller objects (a shallow assignment).
void share_controllers(const g::ControlledObj& source, g::ControlledObj& target);

} // namespace tavok::lumo::a3d
