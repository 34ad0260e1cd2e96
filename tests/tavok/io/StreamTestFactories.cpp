#include "StreamTestObjects.h"
#include "tavok/object/Factory.h"

namespace streamtest
{
// The factories of the test records, registered before main like the game's.
const tavok::Factory<Leaf> leaf_factory(leaf_name);
const tavok::Factory<Node> node_factory(node_name);
const tavok::Factory<Holder> holder_factory(holder_name);
const tavok::Factory<Sloppy> sloppy_factory(sloppy_name);
} // namespace streamtest
