#pragma once

#include "zest/widget/SliderListener.h"

namespace tavok::lumo::impl
{

// The one slider listener of every slide bar: it finds the bar by the slider's id and passes
// the value on; a value for an id whose bar is gone is dropped.
class Listener : public Zest::SliderListener
{
public:
    void OnSliderValue(int id, double value) override;
};

} // namespace tavok::lumo::impl
