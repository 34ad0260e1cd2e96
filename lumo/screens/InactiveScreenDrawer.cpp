/*
 * Builds the control that stands in for a covered screen, if the common skin enables one under the
 * screen's own path.
 */
#include "lumo/screens/InactiveScreenDrawer.h"

#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/InactiveScreenDrawer_BlackAndWhite.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"

namespace tavok::lumo
{

// The root control becomes the parent, so it must exist already: control() throws without it.
InactiveScreenDrawer::InactiveScreenDrawer(BasicScreen& screen)
    : Control(&screen.control(), ""), screen_(screen)
{
}

std::shared_ptr<InactiveScreenDrawer> create_inactive_screen_drawer(BasicScreen& screen)
{
    Skin* common = common_skin();
    const std::string node = screen.skin_path() + "/InactiveScreenDrawer/BlackAndWhite";
    // Without a common skin, or with the attribute absent or false, the caller gets an empty
    // pointer and has to test for it, as ScreenControl::on_draw does.
    if (!common || !common->attribute_exist(node, "enabled") || !common->bool_value(node, "enabled"))
        return {};
    auto drawer = std::make_shared<InactiveScreenDrawer_BlackAndWhite>(screen, node);
    // The drawer is a child of the root control: covering it means its own origin.
    drawer->set_position({0, 0});
    drawer->set_dimensions(screen.control().dimensions());
    return drawer;
}

} // namespace tavok::lumo
