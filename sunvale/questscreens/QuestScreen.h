#pragma once

#include "lumo/controls/Control.h"
#include "lumo/quests/QuestsEvents.h"
#include "lumo/screens/BasicScreen.h"
#include "sunvale/quests/QuestsInfo.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo
{
class ImagePushButton;
class PropertyControlHolder;
class StringButton;
class TextSpotProp;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class App;
class FaderPushScreenEffect;
class Game;
class QuestsInfoControl;

// Collects the tasks that "have_items" conditions ask for: a name and a count, or a text told
// in words ("text", a text path, which no one holds); every condition passes, so only an
// answer's built-in conditions decide.
class ConditionToImage : public lumo::quests::QuestsEvents
{
public:
    bool check_condition(const lumo::quests::QuestCommand& condition) override;

    const std::vector<QuestsInfo::Task>& tasks() const { return tasks_; }

private:
    std::vector<QuestsInfo::Task> tasks_;
};

// The list of the quest screen: one panel per quest of the sub quests active in every open
// location, built once from the quest engine's state. C switches showing what the player holds.
class QuestScreenControl : public lumo::Control
{
public:
    QuestScreenControl(lumo::Control* parent, Game* game);
    ~QuestScreenControl() override;

    void collect_entries();
    void rebuild();

    const std::vector<std::shared_ptr<QuestsInfoControl>>& panels() const { return panels_; }
    const std::map<std::string, QuestsInfo::Entry>& entries() const { return entries_; }

    lumo::EventAcceptance accepts_event(const lumo::events::Event* event) override;
    lumo::EventProcessing process_event(const lumo::events::Event* event) override;

private:
    void add_entry(const std::string& quest_name, QuestsInfo::Entry entry);

    Game* game_; // not owned
    std::vector<std::shared_ptr<QuestsInfoControl>> panels_;
    std::shared_ptr<ConditionToImage> collector_;
    std::map<std::string, QuestsInfo::Entry> entries_;
};

// The player's overview of the open quests: a header, the list in a viewport scrolled by two
// arrows 25 pixels a click, and an ok button. Opening it marks the quest log read.
class QuestScreen : public lumo::BasicScreen
{
public:
    // Takes key presses and releases so nothing behind the screen sees them.
    class InputHandler : public lumo::Control
    {
    public:
        lumo::EventAcceptance accepts_event(const lumo::events::Event* event) override;
    };

    QuestScreen(App& app, Game* game);
    ~QuestScreen() override;

    void on_next();
    void on_prev();
    void on_ok();
    void update_arrows();

    QuestScreenControl* list() const { return list_control_.get(); }
    lumo::Control* viewport() const { return viewport_.get(); }
    const lumo::ImagePushButton& next_button() const { return *next_button_; }
    const lumo::ImagePushButton& prev_button() const { return *prev_button_; }

    void on_draw(Zest::Graphics* graphics) override;
    lumo::ScreenEffect* show_effect() override;

private:
    void release_list();

    Game* game_; // not owned
    std::unique_ptr<lumo::TextSpotProp> header_;
    std::unique_ptr<lumo::StringButton> ok_button_;
    std::shared_ptr<InputHandler> input_handler_;
    std::unique_ptr<lumo::ImagePushButton> next_button_;
    std::unique_ptr<lumo::ImagePushButton> prev_button_;
    std::unique_ptr<lumo::PropertyControlHolder> next_holder_;
    std::unique_ptr<lumo::PropertyControlHolder> prev_holder_;
    std::unique_ptr<FaderPushScreenEffect> effect_;
    std::shared_ptr<lumo::Control> viewport_;
    std::unique_ptr<QuestScreenControl> list_control_;
    bool closing_ = false;
};

} // namespace tavok::sunvale
