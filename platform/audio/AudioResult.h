#pragma once

#include <cstdint>

namespace platform::audio
{

// Results of the sound-buffer calls, with the values the callers know from the desktop's
// sound service: 0 is success, failures are negative.
namespace result
{
constexpr int32_t ok = 0;
constexpr int32_t allocated = static_cast<int32_t>(0x8878000A);
constexpr int32_t invalid_call = static_cast<int32_t>(0x88780032);
constexpr int32_t invalid_param = static_cast<int32_t>(0x80070057);
constexpr int32_t out_of_memory = static_cast<int32_t>(0x8007000E);
constexpr int32_t uninitialized = static_cast<int32_t>(0x887800AA);
} // namespace result

// Volumes and pans are hundredths of a decibel.
constexpr int32_t kVolumeMin = -10000; // silence
constexpr int32_t kVolumeMax = 0;
constexpr int32_t kPanLeft = -10000;
constexpr int32_t kPanRight = 10000;

} // namespace platform::audio
