// Reads interpolator and controller records from arbitrary bytes: the first byte picks the
// record, the rest is the stream (with or without header).
#include "tavok/interpolation/ControlledObj.h"
#include "tavok/interpolation/CubicInterpolator.h"
#include "tavok/interpolation/DiscreteInterpolator.h"
#include "tavok/interpolation/DiscreteTransformationController.h"
#include "tavok/interpolation/LinearController.h"
#include "tavok/interpolation/LinearInterpolator.h"
#include "tavok/interpolation/TransformationController.h"
#include "tavok/io/IStream.h"
#include "tavok/log/LogChannel.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <sstream>
#include <string>

namespace
{

using namespace tavok;
using namespace tavok::g;

// A float controller whose value goes nowhere.
struct SinkController final : LinearController<float>
{
    void apply(float) override {}
};

// The record is used even when the read failed, because the stream state is not checked in
// between: a half-read record must still stand evaluation.
template <typename Record> void read_and_use(io::IStream& in)
{
    Record record;
    record.read(in);
    // Decided at compile time for each Record, so one template serves both interpolators and
    // controllers; a type without a matching call skips it.
    if constexpr (requires { record.value(0.5f); })
        record.value(0.5f);
    if constexpr (requires { record.update(0.5f); })
        record.update(0.5f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The selector needs one byte. With size 0, data[0] would lie outside the input and size - 1
    // would wrap round to a huge length.
    if (size == 0)
        return 0;
    std::stringbuf buffer(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), std::ios_base::in);
    io::IStream in(&buffer);
    in.exceptions(0);
    // Runs before the record is chosen, so every kind starts reading after whatever the header
    // took.
    in.read_header();
    try
    {
        // The remainder spreads all byte values over eleven records: 0 to 9 have their own case
        // and 10 falls to default. For example, byte 21 gives 10 and reads a ControlledObj, byte
        // 22 gives 0. Reordering the cases changes what saved inputs exercise.
        switch (data[0] % 11)
        {
        case 0:
            read_and_use<LinearInterpolator<LinearKey<float>>>(in);
            break;
        case 1:
            read_and_use<LinearInterpolator<LinearKey<math::Vector3<float>>>>(in);
            break;
        case 2:
            read_and_use<LinearInterpolator<LinearKey<math::Quaternion<float>>>>(in);
            break;
        case 3:
            read_and_use<LinearInterpolator<LinearKey<int>>>(in);
            break;
        case 4:
            read_and_use<DiscreteInterpolator<DiscreteKey<math::Vector3<float>>>>(in);
            break;
        case 5:
            read_and_use<DiscreteInterpolator<DiscreteKey<math::Quaternion<float>>>>(in);
            break;
        case 6:
            read_and_use<CubicInterpolator<math::Vector2<float>>>(in);
            break;
        case 7:
            read_and_use<TransformationController>(in);
            break;
        case 8:
            read_and_use<DiscreteTransformationController>(in);
            break;
        case 9:
            read_and_use<SinkController>(in);
            break;
        default:
            read_and_use<ControlledObj>(in);
            break;
        }
    }
    catch (const std::exception&)
    {
        // Reads may throw what the stream reports; only crashes and leaks are findings.
    }
    return 0;
}
