/*
 * Hands a slider's value to its bar's report, which turns it into whole percent.
 */
#include "lumo/widgets/Listener.h"

#include "lumo/widgets/Slidebar.h"

namespace tavok::lumo::impl
{

void Listener::OnSliderValue(int id, double value)
{
    if (Slidebar* bar = slidebar_registry().find(id))
        bar->report(value);
}

} // namespace tavok::lumo::impl
