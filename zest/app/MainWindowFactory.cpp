/*
 * Turns a window request into one create call on the window system. A full-screen request passes
 * its size straight through. A windowed one uses the adjusted outer size to keep a preferred place
 * inside the work area, or is created first and then moved to the centre.
 */
#include "zest/app/MainWindowFactory.h"

#include <algorithm>

namespace Zest
{

platform::WindowHandle MainWindowFactory::Create(const MainWindowRequest& request) const
{
    platform::WindowDesc desc;
    desc.title = request.title;
    desc.width = request.width;
    desc.height = request.height;
    desc.maximize_box = request.maximizeBox;
    if (request.windowed)
        return CreateWindowed(desc, request);
    desc.full_screen = true;
    desc.visible = true;
    return windows_.create_window(desc);
}

platform::WindowHandle MainWindowFactory::CreateWindowed(platform::WindowDesc desc,
                                                         const MainWindowRequest& request) const
{
    int outerWidth = request.width, outerHeight = request.height;
    windows_.adjust_window_size(outerWidth, outerHeight, false);
    const platform::ScreenRect work = windows_.work_area();
    desc.x = 64;
    desc.y = 64;
    if (request.preferredX != -1)
    {
        desc.x = std::max(request.preferredX, work.x + 4);
        desc.y = std::max(request.preferredY, work.y + 4);
        // The far edges are checked last and win. With a work area from 0 to 1000, an outer width
        // of 300 and a preferred x of 900, the window lands at 696.
        if (desc.x + outerWidth >= work.x + work.width - 4)
            desc.x = work.x + work.width - outerWidth - 4;
        if (desc.y + outerHeight >= work.y + work.height - 4)
            desc.y = work.y + work.height - outerHeight - 4;
    }
    const platform::WindowHandle window = windows_.create_window(desc);
    // Of the free height, 38.2 percent goes above the window: 500 spare pixels put it 191 down.
    if (window && request.preferredX == -1)
        windows_.move_window(window, (work.width - outerWidth) / 2 + work.x,
                             static_cast<int>((work.height - outerHeight) * 0.382) + work.y);
    return window;
}

} // namespace Zest
