#pragma once

#include "zest/widget/Widget.h"
#include "zest/widget/WidgetHost.h"
#include "zest/widget/WidgetManager.h"

namespace Zest
{

// The host of the manager a widget belongs to; null while the widget is not in a manager.
inline WidgetHost* HostOf(const Widget& widget)
{
    return widget.mWidgetManager ? widget.mWidgetManager->mHost : nullptr;
}

// Shows a cursor through the widget's host, when it has one.
inline void SetHostCursor(const Widget& widget, int id)
{
    if (WidgetHost* host = HostOf(widget))
        host->SetWidgetCursor(id);
}

} // namespace Zest
