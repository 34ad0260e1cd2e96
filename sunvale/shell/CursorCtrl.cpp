#include "sunvale/shell/CursorCtrl.h"

#include "lumo/controls/Control_Impl_.h"
#include "lumo/events/PositionEvent.h"
#include "sunvale/cursor/CursorManager.h"
#include "zest/widget/WidgetFlags.h"

namespace tavok::sunvale
{

CursorCtrl::CursorCtrl(CursorManager& cursors) : cursors_(cursors)
{
    // Never the target of a click: the framework's hit test passes it by.
    impl()->mWidgetFlagsMod.remove |= Zest::WidgetFlag_AllowMouse;
    // It draws nothing: the screens under it show through.
    impl()->mHasTransparencies = true;
}

lumo::EventAcceptance CursorCtrl::accepts_event(const lumo::events::Event* event)
{
    return lumo::EventAcceptance{
        static_cast<uint8_t>(dynamic_cast<const lumo::PositionEvent*>(event) != nullptr)};
}

lumo::EventProcessing CursorCtrl::process_event(const lumo::events::Event* event)
{
    if (const auto* moved = dynamic_cast<const lumo::PositionEvent*>(event))
        cursors_.set_position(moved->position());
    return {};
}

} // namespace tavok::sunvale
