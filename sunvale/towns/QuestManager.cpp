/*
 * Keeps the running state of one town's quests between the quest engine and the game. The engine's
 * enable and disable events maintain the lists of enabled quests and active sub quests, while
 * action and condition words go through one word table filled at construction. The walks that run
 * answers and quest actions copy what they visit, since the words they run can come back through
 * those same events. Answer snapshots are taken first and compared later to find newly available
 * answers. The saved record names its sub quests, and reading looks the names up again, so the
 * town's quests must be loaded before it.
 */
#include "sunvale/towns/QuestManager.h"

#include "lumo/quests/Quest.h"
#include "lumo/quests/QuestAction.h"
#include "lumo/quests/QuestDialog.h"
#include "lumo/quests/QuestDialogAnswer.h"
#include "lumo/quests/QuestDialogQuestion.h"
#include "lumo/quests/QuestSet.h"
#include "lumo/quests/SubQuest.h"
#include "platform/shell/MessageBox.h"
#include "sunvale/game/Game.h"
#include "sunvale/quests/QuestsInfo.h"
#include "sunvale/settings/FileLocations.h"
#include "sunvale/towns/QuestActionWords.h"
#include "sunvale/towns/QuestConditionWords.h"
#include "sunvale/towns/QuestEnvironment.h"
#include "sunvale/towns/Town.h"
#include "tavok/io/StreamFunctions.h"
#include "tavok/log/LogChannel.h"
#include "zest/pak/PakAccess.h"
#include "zest/pak/PakFile.h"
#include "zest/util/StringUtil.h"

#include <memory>
#include <tuple>

namespace tavok::sunvale
{

using lumo::quests::Quest;
using lumo::quests::QuestCommand;
using lumo::quests::QuestDialog;
using lumo::quests::QuestDialogQuestion;
using lumo::quests::SubQuest;

namespace
{

constexpr int32_t manager_version = 1;
constexpr int32_t answer_bits_version = 0;

// The single question of a sub quest's dialog, or null.
const QuestDialogQuestion* single_question(const SubQuest& sub_quest)
{
    // A dialog with no question or with several counts as having none, so such a sub quest gets no
    // answer flags in a snapshot.
    const QuestDialog* dialog = sub_quest.dialog();
    if (!dialog || dialog->size() != 1)
        return nullptr;
    return dialog->question_at(0);
}

// The line of the file where the element of the word first opens; 0 when it does not.
int find_word_line(const std::string& file, const std::string& word)
{
    const Zest::PakFilePtr in = Zest::PakFOpen(file, "rb");
    if (!in)
        return 0;
    // The opening bracket is part of the search text, so closing elements and the word inside
    // plain text do not match.
    const std::string opening = "<" + word;
    char buffer[4096];
    int line = 1;
    while (Zest::PakFGetS(buffer, sizeof buffer, in.get()))
    {
        const std::string text(buffer);
        for (std::size_t at = text.find(opening); at != std::string::npos; at = text.find(opening, at + 1))
        {
            const std::size_t after = at + opening.size();
            // The next character must end the element's name: for the word "add", an element named
            // "add" matches and one named "add_item" does not. A match at the very end of the text
            // is accepted too.
            if (after == text.size() || std::string(" \t\r\n/>").find(text[after]) != std::string::npos)
                return line;
        }
        // A line longer than the buffer arrives in pieces, and only the piece with the newline
        // moves the count: a line of 5000 characters still counts as one.
        if (!text.empty() && text.back() == '\n')
            ++line;
    }
    return 0;
}

// The holders' active sub quests by holder, quest and sub quest name, as the record keeps them.
using NamedSubQuests = std::map<std::string, std::map<std::string, std::list<std::string>>>;

// Pointers would mean nothing in a later run, so the record keeps names. Each listed sub quest
// must belong to a quest, because the quest's name is the middle key.
NamedSubQuests name_sub_quests(const QuestManager::ActiveSubQuests& active)
{
    NamedSubQuests named;
    for (const auto& [holder, sub_quests] : active)
        for (const SubQuest* sub_quest : sub_quests)
            named[holder][sub_quest->quest()->name()].push_back(sub_quest->name());
    return named;
}

void write_answer_bits(io::OStream& out, const QuestManager::AnswerBits& bits)
{
    io::write_int(out, answer_bits_version);
    io::write_string(out, bits.name);
    io::detail::write_count(out, bits.flags.size());
    for (const bool flag : bits.flags)
        io::write_bool(out, flag);
}

void read_answer_bits(io::IStream& in, QuestManager::AnswerBits& bits)
{
    int32_t version = 0;
    io::read_int(in, version);
    io::read_string(in, bits.name);
    bits.flags.clear();
    uint32_t count = 0;
    // The loop ends at the first failed read, whatever the count says, and read() then drops
    // everything gathered.
    if (io::detail::read_count(in, count, false))
        for (uint32_t i = 0; i < count && in.ok(); ++i)
        {
            bool flag = false;
            io::read_bool(in, flag);
            bits.flags.push_back(flag);
        }
}

} // namespace

// Compares the quest names first and the sub quests' own names on a tie: "z" of quest "a" comes
// before "b" of quest "c". Two sub quests equal in both names are one entry to a set with this
// order. One without a quest sorts under the empty quest name.
bool SubQuestOrder::operator()(const SubQuest* a, const SubQuest* b) const
{
    static const std::string none;
    const std::string& quest_a = a->quest() ? a->quest()->name() : none;
    const std::string& quest_b = b->quest() ? b->quest()->name() : none;
    return std::tie(quest_a, a->name()) < std::tie(quest_b, b->name());
}

QuestManager::QuestManager(Town& town) : town_(&town), environment_(&system_quest_environment())
{
    // Both groups of words must be in the table before any quest is evaluated, since a word it
    // lacks ends in report_unknown_word().
    add_action_words(*this, words_);
    add_condition_words(*this, words_);
}

QuestManager::~QuestManager() = default;

lumo::quests::QuestSet& QuestManager::quests() const
{
    return town_->quests();
}

Game& QuestManager::game() const
{
    return *town_->game();
}

QuestFarm* QuestManager::farm() const
{
    return environment_->current_farm(game());
}

void QuestManager::set_environment(const QuestEnvironment* environment)
{
    // Only the pointer is kept, so an environment set here must outlive the manager or be replaced
    // before it goes.
    environment_ = environment ? environment : &system_quest_environment();
}

void QuestManager::on_quest_enabled(Quest* quest)
{
    enabled_quests_.push_back(quest->name());
    dirty_ = true;
}

void QuestManager::on_quest_disabled(Quest* quest)
{
    // Only the first entry of the name goes, so a quest listed twice stays listed once. The return
    // is needed as well: the erase invalidates the iterator that the loop would step on. A name
    // that is not listed leaves dirty_ alone.
    for (auto it = enabled_quests_.begin(); it != enabled_quests_.end(); ++it)
        if (*it == quest->name())
        {
            enabled_quests_.erase(it);
            dirty_ = true;
            return;
        }
}

void QuestManager::on_sub_quest_enabled(SubQuest* sub_quest)
{
    // The holder enters the map and the set together, because run_action_answers() walks the set
    // and looks each holder up in the map. Enabling a listed sub quest again adds nothing. The map
    // holds bare pointers, so a sub quest must stay alive for as long as it is listed.
    active_sub_quests_[sub_quest->holder()].insert(sub_quest);
    active_holders_.insert(sub_quest->holder());
    sub_quest->set_active(true);
    dirty_ = true;
    game().quests_info().set_changed(true);
}

// Unlike enabling, this leaves dirty_ alone, in line with AnswerBits::differs(), where a lost
// answer is no change.
void QuestManager::on_sub_quest_disabled(SubQuest* sub_quest)
{
    const auto holder = active_sub_quests_.find(sub_quest->holder());
    if (holder != active_sub_quests_.end())
    {
        holder->second.erase(sub_quest);
        // The flag clears with the holder's last step; the engine clears it itself for the steps
        // it disables by word.
        if (holder->second.empty())
        {
            // This erase comes first because it reads the holder's name out of the map entry that
            // the next line destroys.
            active_holders_.erase(holder->first);
            active_sub_quests_.erase(holder);
            sub_quest->set_active(false);
        }
    }
    game().quests_info().set_changed(true);
}

void QuestManager::execute_action(const QuestCommand& action)
{
    if (!words_.execute(action))
        report_unknown_word("Can't find quest action", action.word());
}

bool QuestManager::check_condition(const QuestCommand& condition)
{
    bool result = false;
    if (!words_.check(condition, result))
    {
        report_unknown_word("Can't find quest condition", condition.word());
        return false;
    }
    return result;
}

void QuestManager::report_unknown_word(const char* caption, const std::string& word) const
{
    const std::string file = location_quests_path(town_->name());
    // This is the first place where the word opens an element, which need not be the element being
    // run when the word is used more than once.
    const int line = find_word_line(file, word);
    {
        // The braces end the log object's life before the message box is shown.
        auto log = default_error_log.line_named("quests");
        log << caption << " \"" << word << "\" of " << file;
        if (line > 0)
            log << ", line " << line;
    }
    platform::MessageBoxRequest request;
    request.text = word;
    request.caption = caption;
    request.icon = platform::MessageIcon::none;
    platform::message_box().show(request);
}

void QuestManager::update_quests()
{
    quests().update(this);
}

bool QuestManager::has_opened_sub_quest(const std::string& holder) const
{
    const auto found = active_sub_quests_.find(holder);
    if (found == active_sub_quests_.end())
        return false;
    for (const SubQuest* sub_quest : found->second)
        if (sub_quest->is_opened())
            return true;
    return false;
}

void QuestManager::forget_holder(const std::string& holder)
{
    // Only the lists change: the sub quests keep their active flags, and neither dirty_ nor the
    // changed flag of the quests info is set.
    active_holders_.erase(holder);
    active_sub_quests_.erase(holder);
}

bool QuestManager::sub_quests_of(const std::string& holder, SubQuestSet& out) const
{
    const auto found = active_sub_quests_.find(holder);
    if (found == active_sub_quests_.end())
        return false;
    out = found->second;
    return true;
}

void QuestManager::run_action_answers()
{
    // The actions may enable and disable sub quests: the walk is over copies, and each sub quest
    // visited is kept alive and still active.
    const std::vector<std::string> holders(active_holders_.begin(), active_holders_.end());
    for (const std::string& holder : holders)
    {
        // Looked up again in the live map, because the actions run for an earlier holder may have
        // removed this one.
        const auto found = active_sub_quests_.find(holder);
        if (found == active_sub_quests_.end())
            continue;
        // Sharing ownership keeps the sub quests alive while actions run, which requires that each
        // is already owned by a shared pointer.
        std::vector<std::shared_ptr<SubQuest>> sub_quests;
        for (SubQuest* sub_quest : found->second)
            sub_quests.push_back(sub_quest->shared_from_this());
        for (const std::shared_ptr<SubQuest>& sub_quest : sub_quests)
        {
            // An action run earlier in this walk may have cleared the flag, and the copied list
            // would not show it.
            if (!sub_quest->is_active())
                continue;
            // Held by shared pointer, so the dialog outlives an action that makes the sub quest
            // let go of it.
            const std::shared_ptr<QuestDialog> dialog = sub_quest->dialog_ptr();
            if (!dialog)
                continue;
            for (int i = 0; i < dialog->size(); ++i)
            {
                const QuestDialogQuestion* question = dialog->question_at(i);
                if (!question)
                    continue;
                // The walk is over a copy of the answer list, so an action that changes the
                // question's own list does not disturb it. The text is tested first, so conditions
                // are evaluated only for answers that carry the marker.
                for (const auto& answer : std::vector(question->answers()))
                    if (Zest::WStringToString(answer->text()).find("%action") != std::string::npos &&
                        answer->check_active_if(this))
                        answer->run_actions(this);
            }
        }
    }
}

void QuestManager::run_quest_actions(const std::string& type)
{
    // The shared pointers keep the quests alive, and the copy keeps the walk valid if an action
    // changes the quest set.
    std::vector<std::shared_ptr<Quest>> quests_now;
    for (const auto& [name, quest] : quests().quests())
        quests_now.push_back(quest);
    for (const std::shared_ptr<Quest>& quest : quests_now)
    {
        // Refreshed just before the quest's turn, so the actions of an earlier quest can still
        // switch a later one on or off within the same call.
        quest->update_enabled(this, std::string(quests().active_group()));
        if (!quest->is_enabled())
            continue;
        std::vector<std::shared_ptr<lumo::quests::QuestAction>> actions;
        for (const auto& [name, action] : quest->actions())
            actions.push_back(action);
        // The tests run right before each action, so one action can decide whether the next one of
        // the same quest runs. The quest's own enabled state is not tested again in between.
        // Conditions come last, and are evaluated only for enabled actions of the wanted type.
        for (const auto& action : actions)
            if (action->type() == type && action->is_enabled() && action->check_active_if(this))
                action->run_actions(this);
    }
}

void QuestManager::AnswerBits::take(const SubQuest& sub_quest, QuestsEvents* events)
{
    name = sub_quest.name();
    // Flag i belongs to the answer at position i; without a single question the list stays empty.
    flags.clear();
    if (const QuestDialogQuestion* question = single_question(sub_quest))
        for (const auto& answer : question->answers())
            flags.push_back(answer->check_active_if(events));
}

bool QuestManager::AnswerBits::differs(const SubQuest& sub_quest, QuestsEvents* events) const
{
    if (name != sub_quest.name())
        return true;
    const QuestDialogQuestion* question = single_question(sub_quest);
    // The counts must agree before the loop below, which pairs flags and answers by position.
    if (!question || static_cast<std::size_t>(question->answer_count()) != flags.size())
        return true;
    // Only a step from unavailable to available counts. Stored flags {true, false} against answers
    // now {false, false} give false; against {false, true} the second answer is new and the result
    // is true.
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (!flags[i] && question->answers()[i]->check_active_if(events))
            return true;
    return false;
}

// Sets the state that answers_changed() compares with from now on. The walk is over the live
// lists, so the conditions tested here must not enable or disable sub quests.
void QuestManager::take_answer_snapshots()
{
    answer_snapshots_.clear();
    dirty_ = false;
    for (const auto& [holder, sub_quests] : active_sub_quests_)
        for (const SubQuest* sub_quest : sub_quests)
            answer_snapshots_[sub_quest->quest()->name()][sub_quest->name()].take(*sub_quest, this);
}

bool QuestManager::answers_changed()
{
    // A quest enabled or disabled, or a sub quest enabled, since the last snapshot is already a
    // change, so no condition is tested. The result stays true until take_answer_snapshots()
    // clears the flag.
    if (dirty_)
        return true;
    for (const auto& [quest_name, bits_by_name] : answer_snapshots_)
    {
        // Found by name rather than by a kept pointer, so the snapshots stay usable after the
        // quests are reloaded. A quest or sub quest that is gone counts as a change.
        const Quest* quest = quests().find(quest_name);
        if (!quest)
            return true;
        for (const auto& [sub_quest_name, bits] : bits_by_name)
        {
            const SubQuest* sub_quest = quest->find_sub_quest(sub_quest_name);
            if (!sub_quest || bits.differs(*sub_quest, this))
                return true;
        }
    }
    return false;
}

void QuestManager::store_state()
{
    // Without a farm the earlier snapshot stays as it was.
    if (QuestFarm* current = farm())
        snapshot_.store(game(), *current);
    else
        default_warning_log.line_named("quests")
            << "store_state: the town " << town_->name() << " has no farm to record";
}

void QuestManager::restore_state()
{
    // The target is the farm of the location current at this call, whichever farm the snapshot was
    // stored from.
    if (QuestFarm* current = farm())
        snapshot_.restore(game(), *current);
    else
        default_warning_log.line_named("quests")
            << "restore_state: the town " << town_->name() << " has no farm to restore";
}

// The order of the fields is the format: read() takes them in the same order, so a change here
// needs its match there.
void QuestManager::write(io::OStream& out) const
{
    io::write_int(out, manager_version);
    // Holds the place of a field that read() takes and ignores; without it everything after would
    // shift.
    io::write_int(out, int32_t{0});
    io::write_string_set(out, active_holders_);
    const NamedSubQuests named = name_sub_quests(active_sub_quests_);
    io::detail::write_count(out, named.size());
    for (const auto& [holder, quests_by_name] : named)
    {
        io::write_string(out, holder);
        io::detail::write_count(out, quests_by_name.size());
        for (const auto& [quest_name, sub_quest_names] : quests_by_name)
        {
            io::write_string(out, quest_name);
            io::write_string_list(out, sub_quest_names);
        }
    }
    io::write_string_int_map(out, delays_);
    io::write_string_list(out, enabled_quests_);
    io::write_bool(out, dirty_);
    io::detail::write_count(out, answer_snapshots_.size());
    for (const auto& [quest_name, bits_by_name] : answer_snapshots_)
    {
        io::write_string(out, quest_name);
        io::detail::write_count(out, bits_by_name.size());
        for (const auto& [sub_quest_name, bits] : bits_by_name)
        {
            io::write_string(out, sub_quest_name);
            write_answer_bits(out, bits);
        }
    }
    snapshot_.write(out);
}

// Works in two stages: the whole record is read into locals, and the members are replaced only
// after the stream has proved good.
void QuestManager::read(io::IStream& in)
{
    int32_t version = 0;
    int32_t reserved = 0;
    io::read_int(in, version);
    io::read_int(in, reserved);
    std::set<std::string> holders;
    io::read_string_set(in, holders);

    NamedSubQuests named;
    uint32_t holder_count = 0;
    if (io::detail::read_count(in, holder_count, true))
        for (uint32_t i = 0; i < holder_count && in.ok(); ++i)
        {
            std::string holder;
            io::read_string(in, holder);
            auto& quests_by_name = named[holder];
            uint32_t quest_count = 0;
            if (io::detail::read_count(in, quest_count, true))
                for (uint32_t j = 0; j < quest_count && in.ok(); ++j)
                {
                    std::string quest_name;
                    io::read_string(in, quest_name);
                    io::read_string_list(in, quests_by_name[quest_name]);
                }
        }

    std::map<std::string, int32_t> delays;
    io::read_string_int_map(in, delays);
    std::list<std::string> enabled;
    io::read_string_list(in, enabled);
    bool dirty = false;
    io::read_bool(in, dirty);

    AnswerSnapshots answers;
    uint32_t quest_count = 0;
    if (io::detail::read_count(in, quest_count, true))
        for (uint32_t i = 0; i < quest_count && in.ok(); ++i)
        {
            std::string quest_name;
            io::read_string(in, quest_name);
            auto& bits_by_name = answers[quest_name];
            uint32_t bits_count = 0;
            if (io::detail::read_count(in, bits_count, true))
                for (uint32_t j = 0; j < bits_count && in.ok(); ++j)
                {
                    std::string sub_quest_name;
                    io::read_string(in, sub_quest_name);
                    read_answer_bits(in, bits_by_name[sub_quest_name]);
                }
        }

    // Starts as a copy of the current snapshot, so a record of version 0, from which no snapshot
    // is read, leaves the present one in force.
    FarmSnapshot snapshot = snapshot_;
    if (version >= 1)
        snapshot.read(in);
    // No member has been touched up to here, and nothing below reads from the stream, so a record
    // cut short changes nothing.
    if (!in.ok())
        return;

    ActiveSubQuests active;
    for (const auto& [holder, quests_by_name] : named)
        for (const auto& [quest_name, sub_quest_names] : quests_by_name)
        {
            const Quest* quest = quests().find(quest_name);
            for (const std::string& sub_quest_name : sub_quest_names)
                // The quest file's reload gave the steps fresh flags: the restored ones are active.
                if (SubQuest* sub_quest = quest ? quest->find_sub_quest(sub_quest_name) : nullptr)
                {
                    // The holder's entry is made only once a sub quest is found, so a holder whose
                    // names are all unknown gets none.
                    active[holder].insert(sub_quest);
                    sub_quest->set_active(true);
                }
        }
    active_holders_.clear();
    // Keeps the set in step with the map: with holders {a, b} saved and the only sub quest of b
    // gone from the quests, just a remains.
    for (const std::string& holder : holders)
        if (active.count(holder) != 0)
            active_holders_.insert(holder);
    active_sub_quests_ = std::move(active);
    delays_ = std::move(delays);
    enabled_quests_ = std::move(enabled);
    dirty_ = dirty;
    // These names are not checked against the quests; answers_changed() reports any that are
    // missing as a change.
    answer_snapshots_ = std::move(answers);
    snapshot_ = std::move(snapshot);
}

} // namespace tavok::sunvale
