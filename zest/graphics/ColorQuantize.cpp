#include "zest/graphics/ColorQuantize.h"

#include <array>
#include <cstddef>

namespace Zest
{
namespace
{

// Open addressing at a quarter full at most: 256 colours in 1024 slots.
constexpr int kSlotBits = 10;
constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;

uint32_t Slot(uint32_t color)
{
    return (color * 0x9E3779B1u) >> (32 - kSlotBits);
}

} // namespace

int QuantizeTo256Colors(const uint32_t* bits, int width, int height, uint8_t* indices, uint32_t* table)
{
    const size_t n = width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
    if (n == 0)
        return 0;

    // Each slot holds a colour's table index plus one; 0 marks a free slot.
    std::array<uint32_t, kSlotMask + 1> keys{};
    std::array<uint16_t, kSlotMask + 1> slots{};
    int count = 0;
    // Pictures repeat the pixel before far more often than not.
    uint32_t last = 0;
    uint8_t lastIndex = 0;
    for (size_t i = 0; i < n; ++i)
    {
        const uint32_t c = bits[i];
        if (c == last && i > 0)
        {
            indices[i] = lastIndex;
            continue;
        }
        uint32_t s = Slot(c);
        while (slots[s] != 0 && keys[s] != c)
            s = (s + 1) & kSlotMask;
        if (slots[s] == 0)
        {
            if (count == 256)
                return -1;
            keys[s] = c;
            slots[s] = static_cast<uint16_t>(count + 1);
            table[count++] = c;
        }
        last = c;
        lastIndex = static_cast<uint8_t>(slots[s] - 1);
        indices[i] = lastIndex;
    }
    return count;
}

} // namespace Zest
