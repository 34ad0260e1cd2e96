#include "lumo/screens/ScreenEffectControl.h"

#include "lumo/controls/Control_Impl_.h"
#include "lumo/screens/ScreenEffect.h"

namespace tavok::lumo
{

ScreenEffectControl::ScreenEffectControl(ScreenEffect* effect) : effect_(effect)
{
    // An effect draws over the screens below it: redrawing it redraws them first.
    impl()->mHasAlpha = true;
}

EventAcceptance ScreenEffectControl::accepts_event(const events::Event*)
{
    return EventAcceptance::yes();
}

EventProcessing ScreenEffectControl::process_event(const events::Event*)
{
    return EventProcessing::yes();
}

void ScreenEffectControl::on_draw(Zest::Graphics* graphics)
{
    if (effect_)
        effect_->draw(graphics);
}

} // namespace tavok::lumo
