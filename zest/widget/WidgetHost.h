#pragma once

#include <string>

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
    // The desktop's clipboard as UTF-8 text; a host without one drops copies and reads empty.
    virtual void CopyToClipboard(const std::string&) {}
    virtual std::string GetClipboard() { return {}; }
    // Where typed text goes (the caret of a text field, in screen pixels), so that the desktop's
    // input method can show itself there; EndTextCaret when the field lets the keyboard go.
    virtual void PlaceTextCaret(int /*x*/, int /*y*/, int /*height*/) {}
    virtual void EndTextCaret() {}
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
