#include "lumo/editor/PropertyWindow.h"

#include "tavok/log/LogChannel.h"

#include <memory>
#include <ostream>

namespace tavok::lumo
{
namespace
{
std::unique_ptr<PropertyWindow>& bridge()
{
    static std::unique_ptr<PropertyWindow> window;
    return window;
}
} // namespace

PropertyWindow& PropertyWindow::instance()
{
    if (!bridge())
        bridge() = std::make_unique<PropertyWindow>();
    return *bridge();
}

void PropertyWindow::release()
{
    bridge().reset();
}

void PropertyWindow::show()
{
    default_warning_log.line() << "The property window is not available on this platform" << std::endl;
}

} // namespace tavok::lumo
