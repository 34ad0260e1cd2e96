#pragma once

#include "lumo/quests/QuestWordTable.h"
#include "lumo/quests/QuestsEvents.h"
#include "sunvale/towns/FarmSnapshot.h"

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::lumo::quests
{
class QuestSet;
}

namespace tavok::sunvale
{

class Game;
class QuestEnvironment;
class QuestFarm;
class Town;

// Sub quests by quest name, then by their own name: the same order on every run.
struct SubQuestOrder
{
    bool operator()(const lumo::quests::SubQuest* a, const lumo::quests::SubQuest* b) const;
};

// The game's side of one town's quests: it runs the game's action words, tests its condition
// words, follows which quest holders have active sub quests, runs the answers that act unseen
// and the quest actions of the farm day, notices changed answers for the town screen, counts
// days for "day_delay" and keeps the farm snapshot. Saved inside its town's record.
class QuestManager : public lumo::quests::QuestsEvents
{
public:
    using SubQuestSet = std::set<lumo::quests::SubQuest*, SubQuestOrder>;
    using ActiveSubQuests = std::map<std::string, SubQuestSet>;
    using FarmSnapshot = sunvale::FarmSnapshot;

    // Whether each answer of a sub quest's single question was available.
    struct AnswerBits
    {
        std::string name;
        std::vector<bool> flags;

        void take(const lumo::quests::SubQuest& sub_quest, lumo::quests::QuestsEvents* events);
        // A new name, a changed dialog or an answer newly available; one that stopped being
        // available is no change.
        bool differs(const lumo::quests::SubQuest& sub_quest, lumo::quests::QuestsEvents* events) const;
    };
    using AnswerSnapshots = std::map<std::string, std::map<std::string, AnswerBits>>;

    explicit QuestManager(Town& town);
    ~QuestManager() override;
    QuestManager(const QuestManager&) = delete;
    QuestManager& operator=(const QuestManager&) = delete;

    void on_quest_enabled(lumo::quests::Quest* quest) override;
    void on_quest_disabled(lumo::quests::Quest* quest) override;
    void on_sub_quest_enabled(lumo::quests::SubQuest* sub_quest) override;
    void on_sub_quest_disabled(lumo::quests::SubQuest* sub_quest) override;
    // An unknown word shows "Can't find quest action" and changes nothing.
    void execute_action(const lumo::quests::QuestCommand& action) override;
    // An unknown word shows "Can't find quest condition" and is false.
    bool check_condition(const lumo::quests::QuestCommand& condition) override;

    // Evaluates the town's quests with this manager as their events.
    void update_quests();
    // The answers whose text holds "%action" and whose conditions hold run their actions.
    void run_action_answers();
    // The enabled quest actions of the type whose conditions hold run, quest by quest.
    void run_quest_actions(const std::string& type);

    // What the word "day_end_note" asks the day's end box to tell: the text paths, in the order
    // the words ran. Not saved: the day's end that runs the words takes them at once.
    void add_day_end_note(const std::string& text_path) { day_end_notes_.push_back(text_path); }
    std::vector<std::string> take_day_end_notes() { return std::exchange(day_end_notes_, {}); }

    void take_answer_snapshots();
    bool answers_changed();

    void store_state();
    // Throws ItemNotFound, changing nothing, when the stored weapon has no data.
    void restore_state();

    lumo::quests::QuestSet& quests() const;
    Town& town() const { return *town_; }
    Game& game() const;
    // The farm of the game's current location; null while it has none.
    QuestFarm* farm() const;
    const QuestEnvironment& environment() const { return *environment_; }
    // Null restores the system's.
    void set_environment(const QuestEnvironment* environment);

    const std::set<std::string>& active_holders() const { return active_holders_; }
    const ActiveSubQuests& active_sub_quests() const { return active_sub_quests_; }
    const std::list<std::string>& enabled_quests() const { return enabled_quests_; }
    bool has_opened_sub_quest(const std::string& holder) const;
    // The holder and its active sub quests leave the lists together.
    void forget_holder(const std::string& holder);
    // False, out untouched, for a holder without active sub quests.
    bool sub_quests_of(const std::string& holder, SubQuestSet& out) const;
    std::map<std::string, int32_t>& delays() { return delays_; }
    const std::map<std::string, int32_t>& delays() const { return delays_; }
    const FarmSnapshot& snapshot() const { return snapshot_; }
    bool is_dirty() const { return dirty_; }
    const AnswerSnapshots& answer_snapshots() const { return answer_snapshots_; }

    // The manager record (version 1). Reading changes the manager only when the whole record
    // reads; sub quests the town's quests no longer have are skipped.
    void write(io::OStream& out) const;
    void read(io::IStream& in);

    // Shows the message box of a word the manager does not know, and logs where the town's
    // quest file uses it.
    void report_unknown_word(const char* caption, const std::string& word) const;

private:
    Town* town_; // the owner
    const QuestEnvironment* environment_;
    std::list<std::string> enabled_quests_;
    std::set<std::string> active_holders_;
    FarmSnapshot snapshot_;
    AnswerSnapshots answer_snapshots_;
    bool dirty_ = false;
    ActiveSubQuests active_sub_quests_;
    std::map<std::string, int32_t> delays_;
    lumo::quests::QuestWordTable words_;
    std::vector<std::string> day_end_notes_;
};

} // namespace tavok::sunvale
