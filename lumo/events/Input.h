#pragma once

#include "tavok/math/Point2.h"

#include <array>
#include <cstdint>

namespace tavok::lumo
{

// The engine's own record of the cursor (application coordinates) and of the keys held down,
// kept by the input converter so that events read one consistent state.
class Input
{
public:
    static constexpr int key_count = 256;

    Input() = default;
    virtual ~Input() = default;

    const math::Point2<int>& position() const { return position_; }
    void set_position(const math::Point2<int>& position) { position_ = position; }
    // Codes outside the table are ignored.
    void set_key_down(int virtual_key, bool down);
    // False for codes outside the table.
    bool is_key_down(int virtual_key) const;

private:
    math::Point2<int> position_{0, 0};
    std::array<uint8_t, key_count> keys_{};
};

} // namespace tavok::lumo
