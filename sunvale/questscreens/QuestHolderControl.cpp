/*
 * Gives quest holders their pictures in two forms. The ordinary one takes its place and image name
 * from the location's properties, follows changes to that name and carries a tooltip while faded
 * in. The large one loads the talker picture named after the holder once, at construction.
 */
#include "sunvale/questscreens/QuestHolderControl.h"

#include "lumo/properties/PropertyControlHolder.h"
#include "lumo/tooltips/TextTooltip.h"
#include "sunvale/images/ResourceManager.h"
#include "sunvale/settings/FileLocations.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "zest/graphics/Image.h"
#include "zest/util/StringUtil.h"

namespace tavok::sunvale
{
namespace
{
// The folder is empty or ends in a slash, as in "talkers/", because it is joined to the name
// directly. A name that is not plain gives null.
Zest::Image* holder_picture(const std::string& folder, const std::string& name)
{
    if (!is_plain_name(name))
        return nullptr;
    return ResourceManager::instance()->get_image("quests", "data/game/towns/quests/" + folder + name);
}
} // namespace

QuestHolderControl::QuestHolderControl(CursorManager* cursors, const std::string& location,
                                       const std::string& holder, ClickCallback on_click)
    : QuestHolderPicture(cursors, holder, std::move(on_click))
{
    set_dimensions({0, 0});
    holder_ = std::make_unique<lumo::PropertyControlHolder>(
        this, "root/locations/" + location + "/quest_holders/" + holder, true);
    // Registered after holder_ is assigned, since on_image_changed sizes the control through it.
    holder_->get_value("image", "",
                       properties::make_property_updater<const std::string&>(
                           [this](const std::string& file_name) { on_image_changed(file_name); }));
    install_tooltip();
}

QuestHolderControl::~QuestHolderControl() = default;

void QuestHolderControl::install_tooltip()
{
    // The skin's text under the key when it has one, else the key itself.
    set_tooltip(lumo::make_text_tooltip("root/tooltip", Zest::StringToWString("root/characters/@" + name())));
}

// The tooltip is installed again because fade_out removes it; a holder on its way out shows none.
void QuestHolderControl::fade_in()
{
    fade_towards(true);
    install_tooltip();
}

void QuestHolderControl::fade_out()
{
    fade_towards(false);
    set_tooltip(nullptr);
}

void QuestHolderControl::on_image_changed(const std::string& file_name)
{
    Zest::Image* picture = holder_picture("", file_name);
    // Without a picture the previous size stays, but the null is still passed on to set_picture.
    if (picture && holder_)
        holder_->set_dimensions({picture->GetWidth(), picture->GetHeight()});
    set_picture(picture);
}

LargeQuestHolderControl::LargeQuestHolderControl(CursorManager* cursors, const std::string& holder,
                                                 ClickCallback on_click)
    : QuestHolderPicture(cursors, holder, std::move(on_click)),
      holder_(
          std::make_unique<lumo::PropertyControlHolder>(this, "root/town_screen/large_quest_holder", false))
{
    // If the picture is missing, neither size nor picture is set here.
    if (Zest::Image* picture = holder_picture("talkers/", holder))
    {
        set_dimensions({picture->GetWidth(), picture->GetHeight()});
        set_picture(picture);
    }
}

LargeQuestHolderControl::~LargeQuestHolderControl() = default;

} // namespace tavok::sunvale
