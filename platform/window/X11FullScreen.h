#pragma once

struct SDL_Window;

namespace platform
{

// Asks the X window manager to show a window full screen from its first map on: the state
// "_NET_WM_STATE_FULLSCREEN" set on the window before it is shown, as the window-manager hints
// allow. SDL's own full screen asks once the window is mapped and then polls the window for
// 100 ms, window manager or not. False when the window does not live on X11 (nothing is done).
bool x11_mark_full_screen_before_map(SDL_Window* window);

} // namespace platform
