#pragma once

#include "lumo/controls/Control.h"

namespace tavok::lumo
{

class ScreenEffect;

// The full-screen control in front of a screen whose effect runs: it draws the effect and
// swallows every event, so the controls behind it find each one consumed.
class ScreenEffectControl : public Control
{
public:
    explicit ScreenEffectControl(ScreenEffect* effect = nullptr);

    void set_effect(ScreenEffect* effect) { effect_ = effect; }
    ScreenEffect* effect() const { return effect_; }

    EventAcceptance accepts_event(const events::Event* event) override;
    EventProcessing process_event(const events::Event* event) override;
    void on_draw(Zest::Graphics* graphics) override;

private:
    ScreenEffect* effect_;
};

} // namespace tavok::lumo
