/*
 * Builds a column of text lines from a town's enabled quests once, in the constructor, and then
 * only draws them. Both closing keys lead to close(), which pops the screen a single time. A quest
 * whose status changes while the screen is open keeps the text and colour it was built with.
 */
#include "sunvale/questscreens/QuestInfoScreen.h"

#include "lumo/quests/Quest.h"
#include "lumo/quests/QuestSet.h"
#include "lumo/quests/QuestStatus.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/StringSpot.h"
#include "sunvale/menus/FaderPushScreenEffect.h"
#include "sunvale/shell/App.h"
#include "sunvale/towns/QuestManager.h"

namespace tavok::sunvale
{

QuestInfoScreen::QuestInfoScreen(App& app, QuestManager& quest_manager)
    : BasicScreen(app.screen_system(), "root/quest_info_screen"),
      effect_(std::make_unique<FaderPushScreenEffect>(*this, app, 0.25f))
{
    const lumo::Skin* skin = lumo::skin();
    Zest::Font* font = skin ? skin->font("root/quests/font") : nullptr;
    int y = 0;
    for (const std::string& name : quest_manager.enabled_quests())
    {
        // Names without a quest, or with no detail, are skipped before y moves, so they leave no
        // gap.
        const lumo::quests::Quest* quest = quest_manager.quests().find(name);
        if (!quest || quest->detail().empty())
            continue;
        auto line = std::make_shared<lumo::StringSpot>();
        line->set_font(font);
        line->set_color(quest->status() == lumo::quests::quest_status_done ? Zest::Color(0, 0, 255, 255)
                                                                           : Zest::Color(0, 0, 0, 255));
        line->set_text(quest->header() + L" -> " + quest->detail());
        line->set_dimensions(line->text_size());
        line->set_position({0, y});
        y += line->dimensions().height();
        lines_.push_back(std::move(line));
    }
}

QuestInfoScreen::~QuestInfoScreen() = default;

void QuestInfoScreen::close()
{
    // Escape and Enter in one step must not pop the town below.
    if (closing_)
        return;
    closing_ = true;
    screen_system().pop_screen();
}

void QuestInfoScreen::on_escape()
{
    close();
}

void QuestInfoScreen::on_enter_key()
{
    close();
}

void QuestInfoScreen::on_draw(Zest::Graphics* graphics)
{
    for (const auto& line : lines_)
        line->draw(graphics);
}

// The screen keeps ownership of the effect and only lends the pointer.
lumo::ScreenEffect* QuestInfoScreen::show_effect()
{
    return effect_.get();
}

} // namespace tavok::sunvale
