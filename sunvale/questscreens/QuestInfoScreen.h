#pragma once

#include "lumo/screens/BasicScreen.h"

#include <list>
#include <memory>

namespace tavok::lumo
{
class StringSpot;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class App;
class FaderPushScreenEffect;
class QuestManager;

// A plain modal list of one town's enabled quests that carry a detail text: header, an arrow
// and the detail, blue when the quest is done. Escape or Enter closes it.
class QuestInfoScreen : public lumo::BasicScreen
{
public:
    QuestInfoScreen(App& app, QuestManager& quest_manager);
    ~QuestInfoScreen() override;

    const std::list<std::shared_ptr<lumo::StringSpot>>& lines() const { return lines_; }

    void on_escape() override;
    void on_enter_key() override;
    void on_draw(Zest::Graphics* graphics) override;
    lumo::ScreenEffect* show_effect() override;

private:
    void close();

    std::unique_ptr<FaderPushScreenEffect> effect_;
    bool closing_ = false;
    std::list<std::shared_ptr<lumo::StringSpot>> lines_;
};

} // namespace tavok::sunvale
