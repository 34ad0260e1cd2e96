#pragma once

namespace Zest
{

// Told of a slider's value, by the slider's id.
class SliderListener
{
public:
    virtual ~SliderListener() = default;

    virtual void OnSliderValue(int, double) {}
};

} // namespace Zest
