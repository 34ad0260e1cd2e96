#pragma once

#include "lumo/screens/ScreenEffect.h"

namespace tavok::lumo
{

// The base of effects played when a screen is pushed; the game derives its fades from it.
class PushScreenEffect : public ScreenEffect
{
public:
    using ScreenEffect::ScreenEffect;
};

} // namespace tavok::lumo
