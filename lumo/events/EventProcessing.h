#pragma once

#include <cstdint>

namespace tavok::lumo
{

// A control's answer to whether it consumed an event.
struct EventProcessing
{
    uint8_t processed = 0;

    static EventProcessing yes() { return {1}; }
    explicit operator bool() const { return processed != 0; }
};

} // namespace tavok::lumo
