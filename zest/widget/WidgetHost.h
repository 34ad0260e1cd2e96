#pragma once

namespace Zest
{

// What widgets ask of the program that hosts them, so that they need not know the application.
class WidgetHost
{
public:
    virtual ~WidgetHost() = default;

    // Shows the cursor of this id (0 the arrow, 1 the hand).
    virtual void SetWidgetCursor(int id) = 0;
    // Widgets draw through the 3D device rather than the software blitters.
    virtual bool DrawsWith3D() const = 0;
};

// The cursor ids widgets ask for.
enum WidgetCursor : int
{
    WidgetCursor_Arrow = 0,
    WidgetCursor_Hand = 1,
    WidgetCursor_Dragging = 2,
    WidgetCursor_Text = 3,
};

} // namespace Zest
