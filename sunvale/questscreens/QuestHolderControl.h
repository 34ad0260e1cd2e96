#pragma once

#include "sunvale/questscreens/QuestHolderPicture.h"

#include <memory>
#include <string>

namespace tavok::lumo
{
class PropertyControlHolder;
} // namespace tavok::lumo

namespace tavok::sunvale
{

// One person or place of the town that offers an active quest step: its picture, place and size
// come from the location's common properties "root/locations/" + location + "/quest_holders/" +
// holder, followed live; its tooltip names the character while it is not fading out.
class QuestHolderControl : public QuestHolderPicture
{
public:
    QuestHolderControl(CursorManager* cursors, const std::string& location, const std::string& holder,
                       ClickCallback on_click);
    ~QuestHolderControl() override;

    void fade_in();
    void fade_out();
    // Hidden at once.
    void clear_alpha() { set_alpha_value(0); }
    // The picture "data/game/towns/quests/" + file name; a name that is no plain file name loads
    // none.
    void on_image_changed(const std::string& file_name);

private:
    void install_tooltip();

    std::unique_ptr<lumo::PropertyControlHolder> holder_;
};

// The large figure of one holder at the town screen's fixed place "root/town_screen/large_quest_holder",
// from the picture "data/game/towns/quests/talkers/" + holder.
class LargeQuestHolderControl : public QuestHolderPicture
{
public:
    LargeQuestHolderControl(CursorManager* cursors, const std::string& holder, ClickCallback on_click);
    ~LargeQuestHolderControl() override;

    void set_alpha(float alpha) { set_alpha_value(alpha); }
    void fade_in() { fade_towards(true); }
    void fade_out() { fade_towards(false); }
    bool is_fully_shown() const { return is_visible() && alpha() == 1.0f; }

private:
    std::unique_ptr<lumo::PropertyControlHolder> holder_;
};

} // namespace tavok::sunvale
