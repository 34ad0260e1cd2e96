#pragma once

#include <cstdint>

namespace Zest
{

// What the walks do with each widget.
enum WidgetFlag : uint32_t
{
    WidgetFlag_Update = 0x01,
    WidgetFlag_MarkDirty = 0x02,
    WidgetFlag_Draw = 0x04,
    WidgetFlag_Clip = 0x08,
    WidgetFlag_AllowMouse = 0x10,
    WidgetFlag_AllowFocus = 0x20,
};

// Bits a container adds to and removes from the flags it receives, for its whole subtree.
struct FlagChange
{
    uint32_t add = 0;
    uint32_t remove = 0;

    uint32_t Apply(uint32_t flags) const { return (flags | add) & ~remove; }
};

// The flags carried down one walk: the word for widgets at or above the modal widget, the word
// for widgets below it, and whether the walk has passed the modal widget.
struct ModalFlagState
{
    uint32_t aboveFlags = 0;
    uint32_t belowFlags = 0;
    bool pastModal = false;

    uint32_t InForce() const { return pastModal ? aboveFlags : belowFlags; }
};

// A widget position in whole pixels.
struct WidgetPoint
{
    int x = 0;
    int y = 0;
};

} // namespace Zest
