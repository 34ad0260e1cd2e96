/*
 * Finds or creates a child in one map lookup; its address stays stable.
 */
#include "tavok/diag/ProfileNode.h"

namespace tavok
{

ProfileNode& ProfileNode::child(const char* label)
{
    std::unique_ptr<ProfileNode>& slot = children[label];
    if (!slot)
        slot = std::make_unique<ProfileNode>();
    return *slot;
}

} // namespace tavok
