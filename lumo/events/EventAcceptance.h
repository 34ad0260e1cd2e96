#pragma once

#include <cstdint>

namespace tavok::lumo
{

// A control's answer to whether it wants an event routed to it.
struct EventAcceptance
{
    uint8_t accepted = 0;

    static EventAcceptance yes() { return {1}; }
    explicit operator bool() const { return accepted != 0; }
};

} // namespace tavok::lumo
