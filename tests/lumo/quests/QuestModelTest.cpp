/*
 * Checks how quest definitions become objects, what a reload keeps, how command attributes are
 * read, and how texts travel to and from a language file. Most tests write XML to a temporary
 * folder through QuestFiles, load it into a QuestSet and inspect the result. Text lookup depends
 * on the position of each dialog entry, so a definition and its language file must have the same
 * shape. Failed loads are checked as closely as good ones, because they must leave the set as it
 * was.
 */
#include "QuestFixture.h"
#include "lumo/quests/QuestDialog.h"
#include "lumo/quests/QuestDialogAnswer.h"
#include "lumo/quests/QuestDialogEvents.h"
#include "lumo/quests/QuestDialogPhrase.h"
#include "lumo/quests/QuestDialogQuestion.h"
#include "lumo/quests/QuestTexts.h"
#include "lumo/xml/Document.h"

#include <climits>
#include <gtest/gtest.h>
#include <list>
#include <stdexcept>

namespace questtest
{
namespace
{

using Names = std::list<std::string>;

// Used by the grammar test and both text tests. The question stands between two phrases and its
// first answer holds a nested dialog, so positions and nesting can both be checked. notes is an
// element the loader does not know and skips.
const char* const farm_quest = R"(
  <farm header="Farm" group_id="spring" enabled_sub_quests="talk; sell">
    <enable_condition><have_mark name="intro" /><quest_status name="other" status="done" /></enable_condition>
    <notes>ignored</notes>
    <sub_quests>
      <talk holder="mayor" header="Talk">
        <dialog>
          <phrase talker="mayor" text="Hello" />
          <question talker="player" text="Help?">
            <answer text="Yes">
              <active_if><have_items name="money" count="5" /></active_if>
              <dialog><phrase talker="mayor" text="Thanks" /></dialog>
              <actions><set_quest_status status="done" /></actions>
            </answer>
            <answer text="No" />
          </question>
          <phrase talker="mayor" text="Bye" />
        </dialog>
        <actions><next_sub_quest name="sell" /></actions>
      </talk>
      <sell holder="trader" />
    </sub_quests>
    <quest_actions>
      <check_day type="on_end_day">
        <active_if><day_delay id="d" delay="2" /></active_if>
        <actions><add_items name="seed_carrot" count="3" /></actions>
      </check_day>
    </quest_actions>
  </farm>)";

TEST(QuestModel, BuildsEveryElementOfTheGrammar)
{
    QuestFiles files;
    QuestSet set;
    set.load(files.write("quests.xml", farm_quest));
    const Quest* quest = set.find("farm");
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest->set(), &set);
    EXPECT_EQ(quest->header(), L"Farm");
    EXPECT_EQ(quest->group_id(), L"spring");
    EXPECT_EQ(quest->declared_sub_quests(), (Names{"talk", "sell"}));
    // The pending list starts out equal to the declared one, before any update uses it up.
    EXPECT_EQ(quest->pending_sub_quests(), (Names{"talk", "sell"}));
    EXPECT_FALSE(quest->is_enabled());
    EXPECT_EQ(quest->status(), quest_status_none);
    ASSERT_EQ(quest->conditions().size(), 2u);
    EXPECT_EQ(quest->conditions()[0], command("have_mark", {{"name", "intro"}}));

    const SubQuest* talk = quest->find_sub_quest("talk");
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->quest(), quest);
    EXPECT_EQ(talk->holder(), "mayor");
    EXPECT_EQ(talk->header(), L"Talk");
    EXPECT_EQ(talk->actions(), (QuestCommandList{command("next_sub_quest", {{"name", "sell"}})}));
    const QuestDialog* dialog = talk->dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->size(), 3);
    EXPECT_EQ(dialog->phrase_at(0)->text, L"Hello");
    // Phrases and questions share one numbering, and asking for the wrong kind at a position gives
    // null.
    EXPECT_EQ(dialog->question_at(0), nullptr);
    const QuestDialogQuestion* question = dialog->question_at(1);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->sub_quest(), talk);
    EXPECT_EQ(question->phrase().talker, "player");
    ASSERT_EQ(question->answer_count(), 2);
    const QuestDialogAnswer* yes = question->answer(0);
    EXPECT_EQ(yes->question(), question);
    EXPECT_EQ(yes->text(), L"Yes");
    // The order of attributes does not matter: the file has name before count.
    EXPECT_EQ(yes->active_if(),
              (QuestCommandList{command("have_items", {{"count", "5"}, {"name", "money"}})}));
    ASSERT_NE(yes->dialog(), nullptr);
    EXPECT_EQ(yes->dialog()->phrase_at(0)->text, L"Thanks");
    EXPECT_EQ(yes->actions().size(), 1u);
    EXPECT_EQ(question->answer(1)->dialog(), nullptr);
    // An answer index past the end gives null, as does a dialog that was not defined.
    EXPECT_EQ(question->answer(2), nullptr);
    EXPECT_EQ(quest->find_sub_quest("sell")->dialog(), nullptr);

    const QuestAction* action = quest->find_action("check_day");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->quest(), quest);
    EXPECT_EQ(action->type(), "on_end_day");
    EXPECT_FALSE(action->is_enabled());
    EXPECT_EQ(action->active_if().size(), 1u);
    EXPECT_EQ(action->actions(),
              (QuestCommandList{command("add_items", {{"count", "3"}, {"name", "seed_carrot"}})}));
}

TEST(QuestModel, DeclaredStepsSplitAndKeepTheirLastPlace)
{
    // Names are split at semicolons and trimmed. An empty part between two semicolons is kept as
    // an empty name, but nothing is added after a final one, so "a; ;" gives a and an empty name.
    // A repeated name keeps its last place: "b; a; b" becomes a, b.
    const struct
    {
        const char* value;
        Names names;
    } cases[] = {
        {"a; b;", {"a", "b"}},   {"a;;b", {"a", "", "b"}}, {"", {}},
        {" a ;  b", {"a", "b"}}, {"b; a; b", {"a", "b"}},  {"a; ;", {"a", ""}},
    };
    for (const auto& c : cases)
    {
        QuestFiles files;
        QuestSet set;
        set.load(files.write("q.xml", std::string("<q enabled_sub_quests=\"") + c.value + "\" />"));
        EXPECT_EQ(set.find("q")->declared_sub_quests(), c.names) << c.value;
        EXPECT_EQ(set.find("q")->pending_sub_quests(), c.names) << c.value;
    }
}

TEST(QuestModel, BareQuestsDuplicatesAndNameOrder)
{
    QuestFiles files;
    QuestSet set;
    set.load(files.write("q.xml", R"(<Quest2 /><Quest10 />
      <dup><sub_quests><s holder="first" /><s holder="second" /></sub_quests></dup>
      <dialogs><sub_quests><s><dialog><phrase text="one" /></dialog><dialog><phrase text="two" /></dialog></s>
      </sub_quests></dialogs>)"));
    std::vector<std::string> order;
    for (const auto& [name, quest] : set.quests())
        order.push_back(name);
    // Names compare character by character, so Quest10 comes before Quest2 because 1 sorts before
    // 2, and capitals come before small letters.
    EXPECT_EQ(order, (std::vector<std::string>{"Quest10", "Quest2", "dialogs", "dup"}));

    // A quest with no attributes or children is still loaded, with empty texts and lists.
    const Quest* bare = set.find("Quest2");
    EXPECT_EQ(bare->header(), L"");
    EXPECT_EQ(bare->group_id(), L"");
    EXPECT_TRUE(bare->conditions().empty());
    EXPECT_TRUE(bare->sub_quests().empty());
    EXPECT_TRUE(bare->declared_sub_quests().empty());
    ASSERT_EQ(set.find("dup")->sub_quests().size(), 1u);
    // A later step of the same name replaces the earlier one.
    EXPECT_EQ(set.find("dup")->find_sub_quest("s")->holder(), "second");
    const QuestDialog* dialog = set.find("dialogs")->find_sub_quest("s")->dialog();
    // A second dialog replaces the first and is not appended to it, hence one entry and not two.
    ASSERT_EQ(dialog->size(), 1);
    EXPECT_EQ(dialog->phrase_at(0)->text, L"two");
}

TEST(QuestModel, ReloadKeepsStatusEnabledAndPendingOnly)
{
    QuestFiles files;
    const std::string path =
        files.write("q.xml", R"(<q enabled_sub_quests="a"><sub_quests><a /><b /></sub_quests></q>
                                                     <r enabled_sub_quests="a" />)");
    QuestSet set;
    set.load(path);
    Quest* q = set.find("q");
    q->set_status(quest_status_done);
    q->set_enabled(true);
    // Every value set from the status down to r's list differs from what the file would give, so
    // whatever survives the reload must have been carried over.
    q->pending_sub_quests() = {"b"};
    q->find_sub_quest("a")->set_active(true);
    q->set_detail(L"noted");
    set.find("r")->pending_sub_quests() = {"x"};
    // Added by hand and named in neither version of the file.
    set.add(std::make_shared<Quest>(&set, "kept"));

    // r's declared steps change: it keeps its own pending list.
    files.write("q.xml", R"(<q enabled_sub_quests="a"><sub_quests><a /><b /></sub_quests></q>
                            <r enabled_sub_quests="a; c" />)");
    set.load(path);
    const Quest* reloaded = set.find("q");
    ASSERT_NE(reloaded, q);
    EXPECT_EQ(reloaded->status(), quest_status_done);
    EXPECT_TRUE(reloaded->is_enabled());
    // The declared list is still just a, so the pending b is carried over. The active flag and the
    // detail checked below are not.
    EXPECT_EQ(reloaded->pending_sub_quests(), (Names{"b"}));
    EXPECT_FALSE(reloaded->find_sub_quest("a")->is_active());
    EXPECT_EQ(reloaded->detail(), L"");
    // The declared list grew from a to a, c, so the pending x is dropped and the list starts again
    // from the new declaration.
    EXPECT_EQ(set.find("r")->pending_sub_quests(), (Names{"a", "c"}));
    EXPECT_NE(set.find("kept"), nullptr) << "quests the file does not name stay";

    // A missing file and one without a quests root are passed over silently, while malformed XML
    // throws an error that names the file. After each of them the set must still hold the same
    // three quests.
    for (const std::string& broken : {files.path("missing.xml"), files.write("none.xml", "<other />", false),
                                      files.write("bad.xml", "<quests><q></quests>", false)})
    {
        const bool damaged = broken.find("bad.xml") != std::string::npos;
        try
        {
            set.load(broken);
            // Reached only when load returned normally, which the malformed file must not allow.
            EXPECT_FALSE(damaged) << "a damaged file is refused aloud";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_TRUE(damaged);
            EXPECT_NE(std::string(error.what()).find(broken), std::string::npos) << error.what();
        }
        EXPECT_EQ(set.quests().size(), 3u) << broken;
        // Compares addresses: a failed load must not even swap q for an equal copy.
        EXPECT_EQ(set.find("q"), reloaded) << broken;
    }
}

TEST(QuestModel, SetEditsAndRenames)
{
    QuestSet set;
    set.add(std::make_shared<Quest>(&set, "a"));
    // A rename has to change both the key in the set and the name inside the quest. If only one
    // changed, find and name() would disagree.
    set.rename("a", "b");
    set.rename("missing", "c");
    ASSERT_NE(set.find("b"), nullptr);
    EXPECT_EQ(set.find("b")->name(), "b");
    EXPECT_EQ(set.find("a"), nullptr);
    Quest& quest = *set.find("b");
    quest.add_sub_quest(std::make_shared<SubQuest>(&quest, "s"));
    // Steps and actions follow the same rule as quests: found under the new key and carrying the
    // new name.
    quest.rename_sub_quest("s", "t");
    EXPECT_EQ(quest.find_sub_quest("t")->name(), "t");
    quest.add_action(std::make_shared<QuestAction>(&quest, "x"));
    quest.rename_action("x", "y");
    EXPECT_EQ(quest.find_action("y")->name(), "y");
    set.erase("b");
    // Also shows that renaming the missing quest added nothing under c.
    EXPECT_TRUE(set.quests().empty());
}

TEST(QuestModel, CommandAttributesReadAsTheWordsExpect)
{
    // t and T are separate attributes, since names are case-sensitive.
    const QuestCommand c = command("w", {{"n", "42abc"},
                                         {"neg", "-7"},
                                         {"text", "x"},
                                         {"t", "true"},
                                         {"T", "True"},
                                         {"huge", "99999999999"}});
    int number = -1;
    EXPECT_TRUE(c.get_int("n", number));
    // Reads the leading digits and ignores the rest.
    EXPECT_EQ(number, 42);
    EXPECT_TRUE(c.get_int("text", number));
    // The attribute exists, so the call succeeds, and text with no digits reads as 0.
    EXPECT_EQ(number, 0);
    EXPECT_TRUE(c.get_int("huge", number));
    // A number too large for an int stops at INT_MAX and does not wrap around.
    EXPECT_EQ(number, INT_MAX);
    // Reset to a value that no earlier read produced, so an absent attribute can be seen to leave
    // it alone.
    number = 5;
    EXPECT_FALSE(c.get_int("absent", number));
    EXPECT_EQ(number, 5);
    bool flag = false;
    EXPECT_TRUE(c.get_bool("t", flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(c.get_bool("T", flag));
    // Only the exact lower-case word is true. The call still succeeds and overwrites the true left
    // by the line before.
    EXPECT_FALSE(flag);
    std::string text = "kept";
    EXPECT_FALSE(c.get_string("absent", text));
    EXPECT_EQ(text, "kept");
    // Repeat counts are held between 0 and max_repeat_count, so 99999999999 is cut to the maximum
    // and -7 is raised to 0.
    EXPECT_TRUE(c.get_repeat_count("huge", number));
    EXPECT_EQ(number, QuestCommand::max_repeat_count);
    EXPECT_TRUE(c.get_repeat_count("neg", number));
    EXPECT_EQ(number, 0);

    EXPECT_EQ(command("a", {{"x", "1"}}), command("a", {{"x", "1"}}));
    EXPECT_FALSE(command("a", {{"x", "1"}}) == command("a", {{"x", "2"}}));
    // One extra attribute is enough to make two commands unequal.
    EXPECT_FALSE(command("a", {{"x", "1"}}) == command("a", {{"x", "1"}, {"y", "1"}}));
    EXPECT_FALSE(command("a") == command("b"));
}

// Records which callback ran and with what. on_question receives no path, so the test collects the
// paths from visit_entry itself.
class PathRecorder : public QuestDialogEvents
{
public:
    void on_phrase(const QuestDialogPhrase& phrase, const std::string& path) override
    {
        seen.push_back("phrase " + phrase.talker + " " + path);
    }
    void on_question(const QuestDialogQuestion& question) override
    {
        seen.push_back("question " + question.phrase().talker);
    }
    std::vector<std::string> seen;
};

TEST(QuestModel, VisitingEntriesGivesTheirTextPaths)
{
    QuestDialog dialog;
    dialog.add_phrase({"a", L""});
    // A question can be built without a step when nothing asks for its owner.
    dialog.add_question(std::make_shared<QuestDialogQuestion>(nullptr, QuestDialogPhrase{"b", L""}));
    // An entry that is neither phrase nor question still takes up a position, but visiting it
    // reports nothing.
    dialog.add_entry({});
    PathRecorder events;
    std::vector<std::string> paths;
    // Runs one position past each end of the three entries, so out-of-range visits are covered
    // too.
    for (int i = -1; i <= 3; ++i)
    {
        // visit_entry extends the path in place, so every round starts again from "d".
        std::string path = "d";
        dialog.visit_entry(events, i, path);
        paths.push_back(path);
    }
    EXPECT_EQ(events.seen, (std::vector<std::string>{"phrase a d/phrase_1/@text", "question b"}));
    // Phrase numbers count from 1, so entry 0 is phrase_1, while a question carries no number. The
    // empty entry and both positions out of range leave the path as it was.
    EXPECT_EQ(paths, (std::vector<std::string>{"d", "d/phrase_1/@text", "d/question/@text", "d", "d"}));
}

// The numbers follow the position among all entries: Bye! is phrase_3 because the question is
// second. The nested phrase sits directly under answer_1 with no dialog element between them, and
// the second answer is left out on purpose.
const char* const texts_xml = R"(<root><quests><town><quests>
  <farm header="Farm!">
    <sub_quests><talk header="Talk!"><dialog>
      <phrase_1 text="Hello!" />
      <question text="Help!"><answer_1 text="Yes!"><phrase_1 text="Thanks!" /></answer_1></question>
      <phrase_3 text="Bye!" />
    </dialog></talk></sub_quests>
  </farm>
</quests></town></quests></root>)";

TEST(QuestModel, TextsComeFromTheLanguageFile)
{
    QuestFiles files;
    QuestSet set;
    set.load(files.write("q.xml", farm_quest));
    // The prefix names the node that contains the quests element, so farm is looked up under
    // root/quests/town/quests. The file brings its own root and is written without the wrapper.
    ASSERT_TRUE(load_quest_texts(files.write("texts.xml", texts_xml, false), "root/quests/town", set));
    const Quest* quest = set.find("farm");
    EXPECT_EQ(quest->header(), L"Farm!");
    const SubQuest* talk = quest->find_sub_quest("talk");
    EXPECT_EQ(talk->header(), L"Talk!");
    const QuestDialog* dialog = talk->dialog();
    EXPECT_EQ(dialog->phrase_at(0)->text, L"Hello!");
    EXPECT_EQ(dialog->question_at(1)->phrase().text, L"Help!");
    EXPECT_EQ(dialog->question_at(1)->answer(0)->text(), L"Yes!");
    EXPECT_EQ(dialog->question_at(1)->answer(0)->dialog()->phrase_at(0)->text, L"Thanks!");
    EXPECT_EQ(dialog->question_at(1)->answer(1)->text(), L"No") << "missing texts stay";
    EXPECT_EQ(dialog->phrase_at(2)->text, L"Bye!");

    // A file that cannot be found returns false and leaves the loaded texts as they are.
    EXPECT_FALSE(load_quest_texts(files.path("missing.xml"), "", set));
    EXPECT_EQ(quest->header(), L"Farm!");
    // An empty prefix reads from the top of the file.
    ASSERT_TRUE(load_quest_texts(files.write("top.xml", R"(<quests><farm header="Top" /></quests>)", false),
                                 "", set));
    EXPECT_EQ(quest->header(), L"Top");
}

TEST(QuestModel, SavedTextsLoadBack)
{
    QuestFiles files;
    QuestSet set;
    set.load(files.write("q.xml", farm_quest));
    // Starts with old content at the target node and an unrelated neighbour, to show how far a
    // save reaches.
    const std::string texts =
        files.write("texts.xml", R"(<root><quests><town stale="1"><old /></town></quests>
      <other keep="yes" /></root>)",
                    false);
    ASSERT_TRUE(save_quest_texts(texts, "root/quests/town", set));

    // Has the same shape as the farm quest but no texts, so every text read below must have come
    // from the saved file.
    QuestSet fresh;
    fresh.load(files.write("plain.xml", R"(<farm><sub_quests><talk><dialog><phrase /><question><answer>
      <dialog><phrase /></dialog></answer><answer /></question><phrase /></dialog></talk></sub_quests></farm>)"));
    ASSERT_TRUE(load_quest_texts(texts, "root/quests/town", fresh));
    const QuestDialog* dialog = fresh.find("farm")->find_sub_quest("talk")->dialog();
    EXPECT_EQ(fresh.find("farm")->header(), L"Farm");
    EXPECT_EQ(dialog->phrase_at(0)->text, L"Hello");
    EXPECT_EQ(dialog->question_at(1)->answer(0)->dialog()->phrase_at(0)->text, L"Thanks");
    // This text was missing from the hand-written language file of the test above, but a save
    // writes every answer, including the second.
    EXPECT_EQ(dialog->question_at(1)->answer(1)->text(), L"No");
    EXPECT_EQ(dialog->phrase_at(2)->text, L"Bye");

    tavok::lumo::xml::Document saved(texts);
    std::wstring value;
    // The target node is replaced as a whole: its old attribute and child are gone, while the
    // neighbour under root keeps its attribute.
    EXPECT_FALSE(saved.get_attribute("root/quests/town", "stale", value));
    EXPECT_EQ(saved.find_node("root/quests/town/old"), nullptr);
    EXPECT_TRUE(saved.get_attribute("root/other", "keep", value));
}

} // namespace
} // namespace questtest
