/*
 * Checks the quest XML printer by its exact text and by loading that text again. A literal fixes
 * the layout, and the reloaded quests must print the same way a second time. The other tests
 * switch headers and texts off, print an empty set, and put markup characters into the values. The
 * round trips go through files made by QuestFiles, since a set prints to a stream but loads from a
 * path.
 */
#include "lumo/quests/QuestXmlWriter.h"

#include "QuestFixture.h"
#include "lumo/quests/QuestDialog.h"
#include "lumo/quests/QuestDialogAnswer.h"
#include "lumo/quests/QuestDialogPhrase.h"
#include "lumo/quests/QuestDialogQuestion.h"
#include "lumo/quests/QuestLoaders.h"

#include <gtest/gtest.h>
#include <sstream>

namespace questtest
{
namespace
{

// Covers the forms that print differently: a step with a dialog and a bare one, an answer with
// only a text and one with conditions and actions. Unlike the printed form, it has no quests
// element around it.
const char* const small_quest = R"(<q header="H" group_id="g" enabled_sub_quests="a; b">
  <enable_condition><c x="1" /></enable_condition>
  <sub_quests>
    <a holder="h" header="A">
      <dialog>
        <phrase talker="t" text="P" />
        <question talker="u" text="Q"><answer text="N" />
          <answer text="Y"><active_if><k /></active_if><actions><w /></actions></answer></question>
      </dialog>
      <actions><z /></actions>
    </a>
    <b />
  </sub_quests>
  <quest_actions><x type="on_end_day"><active_if><k /></active_if><actions><w /></actions></x></quest_actions>
</q>)";

// The exact output for small_quest, so a change to the layout must be made here too. Phrases and
// questions put each attribute on its own line, while an answer keeps its text on the tag line and
// closes at once when it has no content. The bare step b gains empty holder and header attributes
// and an empty actions element. No line break follows the closing quests tag.
const char* const small_quest_text = "<quests>\n"
                                     "\n"
                                     "  <!-- //////////////////// q //////////////////// -->\n"
                                     "  <q header=\"H\" group_id=\"g\" enabled_sub_quests=\"a; b\">\n"
                                     "\n"
                                     "    <enable_condition>\n"
                                     "      <c x=\"1\" />\n"
                                     "    </enable_condition>\n"
                                     "\n"
                                     "    <sub_quests>\n"
                                     "\n"
                                     "      <!-- a -->\n"
                                     "      <a holder=\"h\" header=\"A\">\n"
                                     "        <dialog>\n"
                                     "          <phrase\n"
                                     "            talker=\"t\"\n"
                                     "            text=\"P\"\n"
                                     "          />\n"
                                     "          <question\n"
                                     "            talker=\"u\"\n"
                                     "            text=\"Q\"\n"
                                     "          >\n"
                                     "            <answer text=\"N\" />\n"
                                     "            <answer text=\"Y\">\n"
                                     "              <active_if>\n"
                                     "                <k />\n"
                                     "              </active_if>\n"
                                     "              <actions>\n"
                                     "                <w />\n"
                                     "              </actions>\n"
                                     "            </answer>\n"
                                     "          </question>\n"
                                     "        </dialog>\n"
                                     "        <actions>\n"
                                     "          <z />\n"
                                     "        </actions>\n"
                                     "      </a>\n"
                                     "\n"
                                     "      <!-- b -->\n"
                                     "      <b holder=\"\" header=\"\">\n"
                                     "\n"
                                     "        <actions>\n"
                                     "        </actions>\n"
                                     "      </b>\n"
                                     "\n"
                                     "    </sub_quests>\n"
                                     "\n"
                                     "    <quest_actions>\n"
                                     "\n"
                                     "      <!-- x -->\n"
                                     "      <x type=\"on_end_day\">\n"
                                     "\n"
                                     "        <active_if>\n"
                                     "          <k />\n"
                                     "        </active_if>\n"
                                     "\n"
                                     "        <actions>\n"
                                     "          <w />\n"
                                     "        </actions>\n"
                                     "      </x>\n"
                                     "\n"
                                     "    </quest_actions>\n"
                                     "\n"
                                     "  </q>\n"
                                     "\n"
                                     "\n"
                                     "</quests>";

TEST(QuestXmlWriter, PrintsTheQuestGrammar)
{
    QuestFiles files;
    QuestSet set;
    set.load(files.write("q.xml", small_quest));
    std::ostringstream out;
    set.write_xml(out, true);
    EXPECT_EQ(out.str(), small_quest_text);

    // What it prints reads back to the same quests.
    QuestSet again;
    // The printed text already has its quests element, which small_quest lacks, so this call
    // passes false where the first one used the default.
    again.load(files.write("again.xml", out.str(), false));
    std::ostringstream reprinted;
    again.write_xml(reprinted, true);
    // Comparing the two prints covers the whole tree at once: a printed value that the loader lost
    // or changed would show up as a difference.
    EXPECT_EQ(reprinted.str(), out.str());
}

TEST(QuestXmlWriter, LeavesTextsOutWithoutHeadersAndPrintsNothingForNoQuests)
{
    QuestSet empty;
    std::ostringstream nothing;
    empty.write_xml(nothing, true);
    // Not even an empty quests element is printed, so the output for an empty set is not an XML
    // document.
    EXPECT_EQ(nothing.str(), "");

    QuestFiles files;
    QuestSet set;
    set.load(files.write("q.xml", small_quest));
    std::ostringstream out;
    set.write_xml(out, false);
    const std::string text = out.str();
    // Looks for the values as well as the attribute names, so a text printed under another name is
    // noticed too.
    for (const char* absent : {"header=", "text=", "\"P\"", "\"N\""})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    // This answer has nothing but its text N, so a bare element remains. It must not vanish, or
    // the question would be left with one answer instead of two.
    EXPECT_NE(text.find("<answer />"), std::string::npos);
    // The group id is a wide string like the header, yet it stays: the flag covers headers and
    // texts only.
    EXPECT_NE(text.find("group_id=\"g\""), std::string::npos);
}

TEST(QuestXmlWriter, EscapesEveryValueSoThatItReadsBack)
{
    // Holds the five characters that have predefined XML entities, and a line break. A conforming
    // parser turns a raw line break in an attribute value into a space, so it survives only when
    // written as a character reference.
    const std::wstring tricky = L"a<b & \"c\" 'd' > e\nf";
    // Holders, talkers and command arguments are narrow strings, while headers, group ids and
    // texts are wide, so each kind gets a test value.
    const std::string narrow_tricky = "x\"&<y>'";
    QuestSet set;
    auto quest = std::make_shared<Quest>(&set, "q");
    quest->set_header(tricky);
    quest->set_group_id(L"g&\"");
    quest->add_enabled_sub_quest("s");
    quest->add_condition(command("c", {{"v", narrow_tricky}}));
    auto step = std::make_shared<SubQuest>(quest.get(), "s");
    step->set_holder(narrow_tricky);
    // Adds characters beyond ASCII, which must be encoded for the narrow stream in a form that the
    // loader decodes again.
    step->set_header(L"\u00e9t\u00e9 \u6625 & <");
    auto dialog = std::make_shared<QuestDialog>();
    dialog->add_phrase({narrow_tricky, tricky});
    auto question = std::make_shared<QuestDialogQuestion>(step.get(), QuestDialogPhrase{"t", tricky});
    auto answer = std::make_shared<QuestDialogAnswer>(question.get());
    answer->set_text(tricky);
    question->add_answer(answer);
    // Phrases and questions share one index in the order they are added: the phrase is 0 and this
    // question 1, as the checks at the end rely on.
    dialog->add_question(question);
    step->set_dialog(dialog);
    quest->add_sub_quest(step);
    set.add(quest);

    std::ostringstream out;
    set.write_xml(out, true);
    QuestFiles files;
    QuestSet loaded;
    loaded.load(files.write("q.xml", out.str(), false));
    const Quest* read = loaded.find("q");
    // Stops the test before the pointer is used, and shows the printed XML that did not load.
    ASSERT_NE(read, nullptr) << out.str();
    EXPECT_EQ(read->header(), tricky);
    EXPECT_EQ(read->group_id(), L"g&\"");
    EXPECT_EQ(read->conditions(), quest->conditions());
    const SubQuest* read_step = read->find_sub_quest("s");
    ASSERT_NE(read_step, nullptr);
    EXPECT_EQ(read_step->holder(), narrow_tricky);
    EXPECT_EQ(read_step->header(), L"\u00e9t\u00e9 \u6625 & <");
    EXPECT_EQ(read_step->dialog()->phrase_at(0)->talker, narrow_tricky);
    EXPECT_EQ(read_step->dialog()->phrase_at(0)->text, tricky);
    EXPECT_EQ(read_step->dialog()->question_at(1)->phrase().text, tricky);
    EXPECT_EQ(read_step->dialog()->question_at(1)->answer(0)->text(), tricky);
}

} // namespace
} // namespace questtest
