/*
 * Covers quests at run time: enabling them by group and condition, running action words, testing
 * condition lists and announcing changes. Tests load a short XML definition or build quests by
 * hand, drive them through update, run_actions or the check methods, and compare the lines that
 * RecordingEvents gathered. Order matters in those comparisons, and take empties the record, so
 * each one covers only the calls since the last take. The recorder's answers table plays the part
 * of the game's conditions, and its hook lets a test act in the middle of a callback.
 */
#include "QuestFixture.h"
#include "lumo/quests/QuestDialog.h"
#include "lumo/quests/QuestDialogAnswer.h"
#include "lumo/quests/QuestDialogQuestion.h"
#include "lumo/quests/QuestWordTable.h"

#include <gtest/gtest.h>
#include <list>

namespace questtest
{
namespace
{

using Lines = std::vector<std::string>;

TEST(QuestEvaluation, TheEmptyGroupEnablesQuestsOfNoGroupWhoseConditionsHold)
{
    QuestFiles files;
    QuestSet set;
    // No active group is set, so grouped stays disabled for its group alone, while blocked has no
    // group and depends on its two conditions.
    set.load(files.write("q.xml", R"(<free /><grouped group_id="g" />
      <blocked><enable_condition><have_mark name="m" /><never /></enable_condition></blocked>)"));
    RecordingEvents events;
    events.answers["have_mark"] = false;
    set.update(&events);
    // blocked is visited before free because quests are walked in name order. Its first condition
    // fails, so the second is not asked.
    EXPECT_EQ(events.take(), (Lines{"check have_mark", "quest+ free"}));
    EXPECT_TRUE(set.find("free")->is_enabled());
    EXPECT_FALSE(set.find("grouped")->is_enabled());
    EXPECT_FALSE(set.find("blocked")->is_enabled());

    // Conditions are tested in order until one fails, and only while the quest is disabled.
    events.answers["have_mark"] = true;
    set.update(&events);
    EXPECT_EQ(events.take(), (Lines{"check have_mark", "check never"}));
    events.answers["never"] = true;
    set.update(&events);
    EXPECT_EQ(events.take(), (Lines{"check have_mark", "check never", "quest+ blocked"}));
    events.answers.clear();
    set.update(&events);
    EXPECT_TRUE(events.take().empty()) << "an enabled quest stays enabled when its conditions stop holding";
}

TEST(QuestEvaluation, StepsAreAnnouncedAsTheQuestComesAndGoes)
{
    QuestFiles files;
    QuestSet set;
    // The declared order differs from name order, ghost names no step, and s3 is not declared, so
    // each of these shows up in the expected lines.
    set.load(files.write("q.xml", R"(<q group_id="a" enabled_sub_quests="s2; s1; ghost">
      <sub_quests><s1 /><s2 /><s3 /></sub_quests></q>)"));
    set.set_active_group("a");
    RecordingEvents events;
    set.update(&events);
    // Enabling a quest reports its steps twice. The first pass goes through them in name order,
    // with step+ for the pending s1 and s2 and step- for s3. The second announces the pending ones
    // in declared order, s2 then s1, and skips ghost.
    EXPECT_EQ(events.take(),
              (Lines{"quest+ q", "step+ q/s1", "step+ q/s2", "step- q/s3", "step+ q/s2", "step+ q/s1"}));
    Quest* quest = set.find("q");
    // The update uses up the pending list once the steps have been announced.
    EXPECT_TRUE(quest->pending_sub_quests().empty());
    EXPECT_FALSE(quest->find_sub_quest("s1")->is_active()) << "the game keeps the flags";

    // Announcements do not change the flags, so the test does what the game would do and marks s3
    // active.
    quest->find_sub_quest("s3")->set_active(true);
    set.set_active_group("b");
    set.update(&events);
    // Leaving the group reports step- for all three steps, active or not.
    EXPECT_EQ(events.take(), (Lines{"quest- q", "step- q/s1", "step- q/s2", "step- q/s3"}));
    // The step that was active becomes the pending list, so the quest resumes at s3 when its group
    // returns and not at the declared s2 and s1.
    EXPECT_EQ(quest->pending_sub_quests(), (std::list<std::string>{"s3"}));
    EXPECT_FALSE(quest->is_enabled());

    set.set_active_group("a");
    set.update(&events);
    EXPECT_EQ(events.take(), (Lines{"quest+ q", "step- q/s1", "step- q/s2", "step+ q/s3", "step+ q/s3"}));
}

TEST(QuestEvaluation, GroupIdsMatchBeyondAscii)
{
    QuestFiles files;
    QuestSet set;
    // The file gives the id as UTF-8 bytes and the quest holds it as wide text, while
    // set_active_group takes UTF-8 again. The match therefore depends on both being converted the
    // same way.
    set.load(files.write("q.xml", "<q group_id=\"Fr\xC3\xBChling \xE6\x98\xA5\" />"));
    EXPECT_EQ(set.find("q")->group_id(), L"Fr\u00fchling \u6625");
    set.set_active_group("Fr\xC3\xBChling \xE6\x98\xA5");
    // Events are optional: with null the quest is still enabled, just not announced.
    set.update(nullptr);
    EXPECT_TRUE(set.find("q")->is_enabled());
}

TEST(QuestEvaluation, QuestStatusConditions)
{
    QuestSet set;
    auto done = std::make_shared<Quest>(&set, "done");
    done->set_status(quest_status_done);
    set.add(done);
    set.add(std::make_shared<Quest>(&set, "open"));
    const Quest& asker = *set.find("open");
    // A condition holds only if the quest exists and has exactly the named status. An unknown
    // quest fails even for none, and so do an unknown status word and a missing status attribute.
    const struct
    {
        QuestCommand::Attributes attributes;
        bool result;
    } cases[] = {
        {{{"name", "done"}, {"status", "done"}}, true},
        {{{"name", "done"}, {"status", "none"}}, false},
        {{{"name", "open"}, {"status", "none"}}, true},
        {{{"name", "open"}, {"status", "done"}}, false},
        {{{"name", "ghost"}, {"status", "none"}}, false},
        {{{"name", "done"}, {"status", "odd"}}, false},
        {{{"name", "done"}}, false},
    };
    for (const auto& c : cases)
    {
        bool result = false;
        // The return value says that the word was recognised, and the answer itself goes to
        // result. It is therefore true for the rows that expect false as well.
        EXPECT_TRUE(asker.check_status_condition(command("quest_status", c.attributes), result));
        EXPECT_EQ(result, c.result) << c.attributes.begin()->second;
        RecordingEvents events;
        EXPECT_EQ(Quest::check_commands(&asker, &events, {command("quest_status", c.attributes)}), c.result);
        EXPECT_TRUE(events.take().empty()) << "the engine answers its own word";
    }
    bool untouched = true;
    // A word of the game's is refused and result is left alone, so the true set before the call
    // survives.
    EXPECT_FALSE(asker.check_status_condition(command("have_mark"), untouched));
    EXPECT_TRUE(untouched);
    // An empty list holds, and with nothing to ask, null events will do.
    EXPECT_TRUE(Quest::check_commands(&asker, nullptr, {}));
}

// A quest with steps a, b, c (a and c active) and actions x (enabled) and y.
struct WordCase
{
    const char* word;
    QuestCommand::Attributes attributes;
    // The step on whose behalf the word runs; empty when there is none.
    const char* current;
    Lines events;
    const char* active; // the active steps afterwards
    const char* enabled_actions;
    int status;
    const wchar_t* detail;
};

// Joins the names in the order the steps are stored, so active a and c read as "ac".
std::string active_steps(const Quest& quest)
{
    std::string names;
    for (const auto& [name, step] : quest.sub_quests())
        if (step->is_active())
            names += name;
    return names;
}

TEST(QuestEvaluation, BuiltInActionWords)
{
    // An empty name means the current step, while a missing name does nothing. next_sub_quest
    // enables the named step before it disables the current one, so naming a while a is current
    // leaves a inactive. set_quest_status also disables the current step, but with an unknown
    // status it changes nothing.
    const WordCase cases[] = {
        {"enable_action", {{"name", "y"}}, "", {"action+ q/y"}, "ac", "xy", 0, L""},
        {"enable_action", {{"name", "zz"}}, "", {}, "ac", "x", 0, L""},
        {"disable_action", {{"name", "x"}}, "", {"action- q/x"}, "ac", "", 0, L""},
        {"enable_sub_quest", {{"name", "b"}}, "", {"step+ q/b"}, "abc", "x", 0, L""},
        {"enable_sub_quest", {}, "", {}, "ac", "x", 0, L""},
        {"disable_sub_quest", {{"name", "a"}}, "c", {"step- q/a"}, "c", "x", 0, L""},
        {"disable_sub_quest", {{"name", ""}}, "c", {"step- q/c"}, "a", "x", 0, L""},
        {"disable_sub_quest", {}, "c", {}, "ac", "x", 0, L""},
        {"next_sub_quest", {{"name", "b"}}, "a", {"step+ q/b", "step- q/a"}, "bc", "x", 0, L""},
        {"next_sub_quest", {{"name", "b"}}, "", {"step+ q/b"}, "abc", "x", 0, L""},
        {"next_sub_quest", {{"name", "a"}}, "a", {"step+ q/a", "step- q/a"}, "c", "x", 0, L""},
        {"next_sub_quest", {}, "a", {}, "ac", "x", 0, L""},
        {"open_next_sub_quest", {{"name", "b"}}, "c", {"step+ q/b", "step- q/c"}, "ab", "x", 0, L""},
        {"set_detail",
         {{"text", "Gr\xC3\xBC\xC3\x9F"
                   "e"}},
         "",
         {},
         "ac",
         "x",
         0,
         L"Gr\u00fc\u00dfe"},
        {"set_quest_status", {{"status", "done"}}, "a", {"step- q/a"}, "c", "x", 1, L""},
        {"set_quest_status", {{"status", "done"}}, "", {}, "ac", "x", 1, L""},
        {"set_quest_status", {{"status", "later"}}, "a", {}, "ac", "x", 0, L""},
    };
    // Each row gets a new set and quest, so no row sees the changes of another.
    for (const WordCase& c : cases)
    {
        QuestSet set;
        auto quest = std::make_shared<Quest>(&set, "q");
        for (const char* name : {"a", "b", "c"})
            quest->add_sub_quest(std::make_shared<SubQuest>(quest.get(), name));
        quest->find_sub_quest("a")->set_active(true);
        quest->find_sub_quest("c")->set_active(true);
        for (const char* name : {"x", "y"})
            quest->add_action(std::make_shared<QuestAction>(quest.get(), name));
        quest->find_action("x")->set_enabled(true);
        set.add(quest);

        RecordingEvents events;
        // True means that the word is built in, not that it had an effect: enabling the unknown
        // action zz also returns true.
        EXPECT_TRUE(quest->run_status_action(&events, command(c.word, c.attributes), c.current)) << c.word;
        EXPECT_EQ(events.take(), c.events) << c.word;
        EXPECT_EQ(active_steps(*quest), c.active) << c.word;
        std::string enabled;
        for (const auto& [name, action] : quest->actions())
            if (action->is_enabled())
                enabled += name;
        EXPECT_EQ(enabled, c.enabled_actions) << c.word;
        EXPECT_EQ(quest->status(), c.status) << c.word;
        EXPECT_EQ(quest->detail(), c.detail) << c.word;
        // Both next_sub_quest and open_next_sub_quest enable b, but only the second marks it as
        // opened.
        EXPECT_EQ(quest->find_sub_quest("b")->is_opened(), std::string(c.word) == "open_next_sub_quest")
            << c.word;
    }
    QuestSet set;
    Quest quest(&set, "q");
    // A game word is not handled here, and the false return leaves it to the caller to pass it on.
    EXPECT_FALSE(quest.run_status_action(nullptr, command("add_items"), ""));
}

TEST(QuestEvaluation, ListsRunOnBehalfOfTheirOwners)
{
    QuestFiles files;
    QuestSet set;
    // The empty names in this definition stand for the current step, so what they disable depends
    // on which object runs the list.
    set.load(files.write("q.xml", R"(<q><sub_quests>
        <talk><dialog><question><answer><actions><set_quest_status status="done" /><give /></actions></answer>
          <answer><dialog><question><answer><actions><disable_sub_quest name="" /></actions></answer></question>
          </dialog></answer></question></dialog>
          <actions><disable_sub_quest name="" /><enable_sub_quest name="next" /></actions></talk>
        <next /></sub_quests>
      <quest_actions><daily type="on_end_day"><actions><next_sub_quest name="talk" /><add_items /></actions>
        </daily></quest_actions></q>)"));
    Quest* quest = set.find("q");
    SubQuest* talk = quest->find_sub_quest("talk");
    RecordingEvents events;

    // A quest action belongs to no step, so next_sub_quest only enables talk. add_items is not
    // built in and goes on to the game.
    quest->find_action("daily")->run_actions(&events);
    EXPECT_EQ(events.take(), (Lines{"step+ q/talk", "run add_items"})) << "no current step to disable";
    EXPECT_TRUE(talk->is_active());

    // A nested dialog's answer still runs for the step that holds the whole dialog.
    talk->dialog()->question_at(0)->answer(1)->dialog()->question_at(0)->answer(0)->run_actions(&events);
    EXPECT_EQ(events.take(), (Lines{"step- q/talk"}));
    // The nested answer has just disabled talk, so it is switched on again to let the next list
    // show its effect.
    talk->set_active(true);

    // The status word disables talk first, yet the list goes on and give still reaches the game.
    talk->dialog()->question_at(0)->answer(0)->run_actions(&events);
    EXPECT_EQ(events.take(), (Lines{"step- q/talk", "run give"}));
    EXPECT_EQ(quest->status(), quest_status_done);
    EXPECT_FALSE(talk->is_active());

    talk->set_active(true);
    // Run by the step itself, the empty name again means talk, and then next is enabled by name.
    talk->run_actions(&events);
    EXPECT_EQ(events.take(), (Lines{"step- q/talk", "step+ q/next"}));
    EXPECT_TRUE(quest->find_sub_quest("next")->is_active());
}

TEST(QuestEvaluation, ConditionListsOfActionsAndAnswers)
{
    QuestSet set;
    auto quest = std::make_shared<Quest>(&set, "q");
    // The quest_status condition below finds its quest by name in the set, so the quest has to be
    // added.
    set.add(quest);
    QuestAction action(quest.get(), "a");
    RecordingEvents events;
    // An action without conditions passes.
    EXPECT_TRUE(action.check_active_if(&events));
    action.add_condition(command("first"));
    action.add_condition(command("second"));
    events.answers = {{"first", true}};
    // second is absent from the table and so answers false. It is asked at all only because first
    // held.
    EXPECT_FALSE(action.check_active_if(&events));
    EXPECT_EQ(events.take(), (Lines{"check first", "check second"}));
    events.answers["second"] = true;
    EXPECT_TRUE(action.check_active_if(&events));

    auto step = std::make_shared<SubQuest>(quest.get(), "s");
    // The answer has no quest of its own to hand; the links from question to step to quest are set
    // up for it here.
    QuestDialogQuestion question(step.get(), {});
    auto answer = std::make_shared<QuestDialogAnswer>(&question);
    answer->active_if() = {command("quest_status", {{"name", "q"}, {"status", "none"}}), command("first")};
    EXPECT_TRUE(answer->check_active_if(&events));
    quest->set_status(quest_status_done);
    // first still answers true, so the changed quest status alone turns the result.
    EXPECT_FALSE(answer->check_active_if(&events));
}

TEST(QuestEvaluation, AllQuestsDone)
{
    QuestSet set;
    // An empty set counts as done.
    EXPECT_TRUE(set.all_quests_done());
    // declares decides whether the quest gets a declared step, since quests without one are left
    // out of the verdict.
    auto add = [&](const std::string& name, int status, bool declares)
    {
        auto quest = std::make_shared<Quest>(&set, name);
        quest->set_status(status);
        if (declares)
            quest->add_enabled_sub_quest("s");
        set.add(quest);
    };
    add("silent", quest_status_none, false);
    // Unfinished and with a declared step, yet it does not hold the set back. story below has the
    // same settings under another name and does, so this name is an exception.
    add("open_all_locations", quest_status_none, true);
    add("finished", quest_status_done, true);
    EXPECT_TRUE(set.all_quests_done());
    add("story", quest_status_none, true);
    EXPECT_FALSE(set.all_quests_done());
}

// The game's words may reload the whole set while the engine walks it.
TEST(QuestEvaluation, ReloadingTheSetInsideAWalkDoesNotDisturbIt)
{
    QuestFiles files;
    const std::string path =
        files.write("q.xml", R"(<a enabled_sub_quests="s; t"><sub_quests><s /><t /></sub_quests>
      <quest_actions><act><actions><reload /><enable_sub_quest name="t" /><after /></actions></act></quest_actions>
      </a><b><sub_quests><u /></sub_quests></b>)");
    QuestSet set;
    set.load(path);
    RecordingEvents events;
    events.hook = [&](const std::string& line)
    {
        if (line == "step+ a/s" || line == "run reload")
        {
            // Swapping first takes the old quests away from the set, so load finds no earlier
            // state to carry over. They lose this owner when the block ends, and the walk has to
            // keep what it is using alive by itself.
            QuestSet::Quests replaced;
            set.quests().swap(replaced);
            set.load(path);
        }
    };
    // The hook reloads twice here, once in each pass over a's steps. The lines still run through s
    // and t in both passes and then on to b, with nothing skipped or repeated.
    set.update(&events);
    EXPECT_EQ(events.take(), (Lines{"quest+ a", "step+ a/s", "step+ a/t", "step+ a/s", "step+ a/t",
                                    "quest+ b", "step- b/u"}));

    // Nothing but the set holds the quest whose action runs and reloads the set.
    set.find("a")->find_action("act")->run_actions(&events);
    // The words after reload still run, on the quest whose action was started.
    EXPECT_EQ(events.take(), (Lines{"run reload", "step+ a/t", "run after"}));
    EXPECT_FALSE(set.find("a")->is_enabled()) << "the reloaded definition";
}

TEST(QuestEvaluation, WordTablesAnswerTheGamesWords)
{
    QuestWordTable table;
    std::vector<std::string> ran;
    table.add_action("give", [&](const QuestCommand& c) { ran.push_back(c.word()); });
    // The condition only asks whether the attribute is present, so yes with an empty value counts
    // too.
    table.add_condition("rich", [](const QuestCommand& c) { return c.attributes().count("yes") != 0; });
    EXPECT_TRUE(table.has_action("give"));
    // Actions and conditions are kept apart: a word registered as one is not found as the other.
    EXPECT_FALSE(table.has_action("rich"));
    EXPECT_TRUE(table.execute(command("give")));
    // An unknown word returns false and runs nothing, as the list of run words below confirms.
    EXPECT_FALSE(table.execute(command("take")));
    EXPECT_EQ(ran, (std::vector<std::string>{"give"}));
    bool result = true;
    // An unknown condition leaves result as it was, here true, whereas a known one returns true
    // and overwrites it.
    EXPECT_FALSE(table.check(command("poor"), result));
    EXPECT_TRUE(result);
    EXPECT_TRUE(table.check(command("rich"), result));
    EXPECT_FALSE(result);
    EXPECT_TRUE(table.check(command("rich", {{"yes", ""}}), result));
    EXPECT_TRUE(result);
}

} // namespace
} // namespace questtest
