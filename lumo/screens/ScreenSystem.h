#pragma once

#include "tavok/screens/ScreenSystem.h"

#include <cstdint>

namespace tavok::lumo
{

// The engine's screen stack: the stack the engine application calculates every step and hands
// the window's input to.
class ScreenSystem : public screens::ScreenSystem
{
public:
    // One window message for the input converter, which turns it into the screens' events.
    virtual void input(uint32_t message, uint32_t wparam, int32_t lparam);
};

} // namespace tavok::lumo
