/*
 * Loads the icon picture through the app and passes its size and pixels to the window system; an
 * unreadable picture ends in a logged warning instead.
 */
#include "sunvale/shell/WindowIcon.h"

#include "platform/window/WindowSystem.h"
#include "sunvale/shell/App.h"
#include "tavok/log/LogChannel.h"
#include "zest/display/DDImage.h"

#include <memory>

namespace tavok::sunvale
{
namespace
{

const char* const icon_path = "data/icon/icon";

} // namespace

void set_window_icon(App& app)
{
    // Held here, so the picture lasts until this function returns.
    const std::unique_ptr<Zest::DDImage> icon(app.GetImage(icon_path, true));
    if (!icon || !icon->GetBits())
    {
        default_warning_log.line_named("app") << "the window icon \"" << icon_path << "\" cannot be read";
        return;
    }
    app.Windows().set_window_icon(icon->GetWidth(), icon->GetHeight(), icon->GetBits());
}

} // namespace tavok::sunvale
