/*
 * Checks how a QuestSet is written to a binary record and read back. One small set is built both
 * as objects and as handwritten bytes, so the layout is held against a fixed reference and not
 * only against the reader. Further records are spelled out by hand in older versions, cut short,
 * or given huge counts and deep nesting, to show that a failed read keeps the set's previous
 * content. Dialog texts are absent from current records and return when the quest files are loaded
 * again.
 */
#include "lumo/quests/QuestState.h"

#include "../../tavok/io/StreamTestObjects.h"
#include "QuestFixture.h"
#include "lumo/quests/QuestDialog.h"
#include "lumo/quests/QuestDialogAnswer.h"
#include "lumo/quests/QuestDialogPhrase.h"
#include "lumo/quests/QuestDialogQuestion.h"
#include "lumo/quests/QuestTexts.h"
#include "tavok/io/Failure.h"

#include <gtest/gtest.h>

namespace questtest
{
namespace
{

using streamtest::Bytes;
using Names = std::list<std::string>;

// Appends a 32-bit count and then the UTF-16 units. The count is of units, not characters: H, é
// and U+1F600 give 4, because the last one takes a surrogate pair.
Bytes& wide(Bytes& bytes, const std::u16string& units)
{
    bytes.u32(static_cast<uint32_t>(units.size()));
    for (const char16_t unit : units)
        bytes.u16(unit);
    return bytes;
}

// A set of one quest with a step whose dialog holds a phrase and a question, and one action.
void fill_small_set(QuestSet& set)
{
    auto quest = std::make_shared<Quest>(&set, "q");
    quest->set_header(L"H\u00e9\U0001F600");
    quest->set_group_id(L"g");
    quest->set_detail(L"d");
    quest->set_enabled(true);
    quest->set_status(quest_status_done);
    quest->add_condition(command("c", {{"a", "1"}}));
    // This one call fills both the declared and the pending list, which is why "s" appears twice
    // in the expected bytes.
    quest->add_enabled_sub_quest("s");
    auto step = std::make_shared<SubQuest>(quest.get(), "s");
    step->set_active(true);
    step->set_opened(true);
    step->set_holder("h");
    auto dialog = std::make_shared<QuestDialog>();
    // The record keeps only the talkers t and u of this dialog; if either text were written, the
    // byte comparison would fail.
    dialog->add_phrase({"t", L"not stored"});
    auto question = std::make_shared<QuestDialogQuestion>(step.get(), QuestDialogPhrase{"u", L"not stored"});
    question->add_answer(std::make_shared<QuestDialogAnswer>(question.get()));
    dialog->add_question(question);
    step->set_dialog(dialog);
    quest->add_sub_quest(step);
    auto action = std::make_shared<QuestAction>(quest.get(), "x");
    action->set_type("on_end_day");
    action->set_enabled(true);
    action->add_action(command("w"));
    quest->add_action(action);
    set.add(quest);
    set.set_active_group("grp");
}

// The record expected for fill_small_set; the two must change together. Each object starts with
// its own version number, here 2 for the quest, 1 for the set, step, phrases and answer, and 0 for
// the others, so one kind can change its layout without the rest.
std::string small_set_bytes()
{
    Bytes b;
    b.u32(1).u32(1);
    b.u32(2).str("q");
    wide(b, u"H\u00e9\U0001F600");
    wide(b, u"g");
    wide(b, u"d");
    b.u8(1).u32(1);
    b.u32(1).u32(0).str("c").u32(1).str("a").str("1"); // conditions
    b.u32(1).str("s").u32(1).str("s");                 // declared, pending
    b.u32(1);                                          // one step
    // Version 1 is what puts the active flag after the name. The empty header is a zero unit
    // count, and the last byte says that a dialog follows.
    b.u32(1).str("s").u8(1).u32(0).str("h").u32(0).u8(1);
    b.u32(0).u32(2);                                                               // its dialog
    b.u32(0).u8(1).u32(1).str("t").u8(0);                                          // a phrase entry
    // An entry has one flag for a phrase and one for a question, here 0 and 1. The single answer
    // has no nested dialog, then two zero counts.
    b.u32(0).u8(0).u8(1).u32(0).u32(1).str("u").u32(1).u32(1).u8(0).u32(0).u32(0); // a question entry
    b.u32(1);                                                                      // one action
    b.u32(0).str("x").str("on_end_day").u8(1).u32(1).u32(0).str("w").u32(0).u32(0);
    b.str("grp");
    return b.str();
}

TEST(QuestState, WritesTheRecordLayoutWithUtf16Texts)
{
    QuestSet set;
    fill_small_set(set);
    streamtest::Writer writer;
    write_quest_set_state(writer.out, set);
    EXPECT_EQ(writer.bytes(), small_set_bytes());

    QuestSet loaded;
    streamtest::Reader reader(writer.bytes(), false);
    read_quest_set_state(reader.in, loaded);
    // Nothing may be left over: the reader has to consume exactly what the writer made.
    EXPECT_EQ(reader.buffer.in_avail(), 0);
    streamtest::Writer again;
    write_quest_set_state(again.out, loaded);
    EXPECT_EQ(again.bytes(), writer.bytes());

    const Quest* quest = loaded.find("q");
    ASSERT_NE(quest, nullptr);
    // The record holds no pointers, so the reader must set the links back to set, quest, step and
    // question itself while it builds the tree.
    EXPECT_EQ(quest->set(), &loaded);
    EXPECT_EQ(quest->header(), L"H\u00e9\U0001F600");
    EXPECT_EQ(quest->status(), quest_status_done);
    EXPECT_EQ(loaded.active_group(), "grp");
    const SubQuest* step = quest->find_sub_quest("s");
    EXPECT_EQ(step->quest(), quest);
    EXPECT_TRUE(step->is_active());
    EXPECT_FALSE(step->is_opened()) << "never saved";
    EXPECT_EQ(step->dialog()->phrase_at(0)->text, L"");
    EXPECT_EQ(step->dialog()->question_at(1)->sub_quest(), step);
    EXPECT_EQ(step->dialog()->question_at(1)->answer(0)->question(), step->dialog()->question_at(1));
    EXPECT_EQ(quest->find_action("x")->quest(), quest);
}

TEST(QuestState, ReadsOlderVersions)
{
    Bytes b;
    b.u32(0).u32(2);
    // A quest of version 0: no group id, no actions; its step of version 0 has no active flag,
    // its phrase (version 0) and answer (version 0) carry their texts.
    b.u32(0).str("old");
    wide(b, u"Old");
    wide(b, u"detail");
    b.u8(0).u32(0);
    // 0xFFFFFFFE is -2 as a signed number and so cannot be a count; the real count, 1, follows it.
    // Newer records have the plain count in this place, and both forms must be read.
    b.u32(0xFFFFFFFE).u32(1).u32(0).str("have_mark").u32(0); // conditions announced with -2
    b.u32(1).str("s").u32(0);
    b.u32(1);
    b.u32(0).str("s");
    wide(b, u"Step");
    b.str("h").u32(0).u8(1);
    b.u32(0).u32(2);
    b.u32(0).u8(1).u32(0).str("t");
    wide(b, u"Hi");
    b.u8(0);
    b.u32(0).u8(0).u8(1).u32(0).u32(0).str("u");
    wide(b, u"Q?");
    b.u32(1).u32(0);
    wide(b, u"A!");
    // The quest ends here without an action count. A reader that expected one would take the next
    // quest's version, 1, for a single action.
    b.u8(0).u32(0).u32(0);
    // A quest of version 1: a group id, still no actions.
    b.u32(1).str("mid").u32(0);
    wide(b, u"grp");
    b.u32(0).u8(1).u32(0).u32(0).u32(0).u32(0).u32(0);

    QuestSet set;
    set.set_active_group("before");
    streamtest::Reader reader(b.str(), false);
    read_quest_set_state(reader.in, set);
    ASSERT_TRUE(reader.in.ok());
    EXPECT_EQ(reader.buffer.in_avail(), 0);
    EXPECT_EQ(set.active_group(), "before") << "a set of version 0 has no group";

    const Quest* old = set.find("old");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->group_id(), L"");
    EXPECT_EQ(old->detail(), L"detail");
    EXPECT_EQ(old->conditions(), (QuestCommandList{command("have_mark")}));
    EXPECT_TRUE(old->pending_sub_quests().empty());
    EXPECT_TRUE(old->actions().empty());
    const SubQuest* step = old->find_sub_quest("s");
    EXPECT_FALSE(step->is_active());
    EXPECT_EQ(step->header(), L"Step");
    EXPECT_EQ(step->dialog()->phrase_at(0)->text, L"Hi");
    EXPECT_EQ(step->dialog()->question_at(1)->phrase().text, L"Q?");
    EXPECT_EQ(step->dialog()->question_at(1)->answer(0)->text(), L"A!");

    const Quest* mid = set.find("mid");
    ASSERT_NE(mid, nullptr);
    EXPECT_EQ(mid->group_id(), L"grp");
    EXPECT_TRUE(mid->is_enabled());
    EXPECT_TRUE(mid->actions().empty());
}

TEST(QuestState, RoundTripThenReloadRestoresTheDefinitionsAndTheirState)
{
    QuestFiles files;
    const std::string path = files.write("q.xml", R"(<q group_id="" enabled_sub_quests="a">
      <sub_quests><a header="A"><dialog><phrase talker="t" text="Hello" /></dialog></a><b /></sub_quests>
      <quest_actions><x><actions><w /></actions></x></quest_actions></q>)");
    QuestSet set;
    set.load(path);
    // The quest has no enable condition, so this update enables it and takes step a off the
    // pending list.
    set.update(nullptr);
    Quest* quest = set.find("q");
    // The file contains none of these three changes, so on the loaded set they can only have come
    // from the record.
    quest->find_sub_quest("b")->set_active(true);
    quest->find_action("x")->set_enabled(true);
    quest->set_detail(L"noted");

    streamtest::Writer writer;
    write_quest_set_state(writer.out, set);
    QuestSet loaded;
    streamtest::Reader reader(writer.bytes(), false);
    read_quest_set_state(reader.in, loaded);
    const Quest* read = loaded.find("q");
    EXPECT_TRUE(read->is_enabled());
    EXPECT_EQ(read->detail(), L"noted");
    EXPECT_TRUE(read->pending_sub_quests().empty());
    EXPECT_TRUE(read->find_sub_quest("b")->is_active());
    EXPECT_TRUE(read->find_action("x")->is_enabled());
    EXPECT_EQ(read->find_action("x")->actions(), (QuestCommandList{command("w")}));
    EXPECT_EQ(read->find_sub_quest("a")->header(), L"A");
    EXPECT_EQ(read->find_sub_quest("a")->dialog()->phrase_at(0)->text, L"")
        << "texts come back from the files";

    // Loading over a restored set must merge the two: the text comes back from the file while the
    // saved enabled flag stays.
    loaded.load(path);
    EXPECT_TRUE(loaded.find("q")->is_enabled());
    EXPECT_EQ(loaded.find("q")->find_sub_quest("a")->dialog()->phrase_at(0)->text, L"Hello");
}

// Reads bytes into a set that holds one quest; answers whether the read succeeded.
bool read_into_kept_set(const std::string& bytes, QuestSet& set)
{
    // Refilled on each call, because a read that succeeds replaces the quests and callers look for
    // "kept" after a failure.
    set.clear();
    set.add(std::make_shared<Quest>(&set, "kept"));
    set.set_active_group("kept");
    streamtest::Reader reader(bytes, false);
    try
    {
        read_quest_set_state(reader.in, set);
    }
    catch (const tavok::io::Failure&)
    {
        // A read may fail with this exception or by leaving the stream not ok; both become false.
        return false;
    }
    return reader.in.ok();
}

TEST(QuestState, ADamagedRecordLeavesTheSetAsItWas)
{
    const std::string whole = small_set_bytes();
    QuestSet set;
    // Cuts the record at each length from 0 to one byte short. The group comes last, so a cut
    // inside it shows that quests already read do not enter the set until the whole record is in.
    for (size_t size = 0; size < whole.size(); ++size)
    {
        EXPECT_FALSE(read_into_kept_set(whole.substr(0, size), set)) << size;
        EXPECT_NE(set.find("kept"), nullptr) << size;
        EXPECT_EQ(set.quests().size(), 1u) << size;
        EXPECT_EQ(set.active_group(), "kept") << size;
    }
    EXPECT_TRUE(read_into_kept_set(whole, set));
    EXPECT_EQ(set.find("kept"), nullptr);
}

TEST(QuestState, CountsAndNestingAreBoundedByTheInput)
{
    QuestSet set;
    // Counts far beyond the input fail before anything is made.
    EXPECT_FALSE(read_into_kept_set(Bytes().u32(1).u32(0x7FFFFFFF).str(), set));
    // Here the huge count is that of a condition's arguments: 0x10000000 are announced and no byte
    // follows.
    EXPECT_FALSE(read_into_kept_set(Bytes()
                                        .u32(1)
                                        .u32(1)
                                        .u32(2)
                                        .str("q")
                                        .u32(0)
                                        .u32(0)
                                        .u32(0)
                                        .u8(0)
                                        .u32(0)
                                        .u32(1)
                                        .u32(0)
                                        .str("w")
                                        .u32(0x10000000)
                                        .str(),
                                    set));

    // Answers nesting dialogs deeper than the limit.
    auto nested = [](int depth)
    {
        // The loop runs from 0 to depth, so the record has depth + 1 dialogs: nested(2) makes
        // three, one inside the other.
        Bytes b;
        b.u32(1).u32(1).u32(2).str("q").u32(0).u32(0).u32(0).u8(0).u32(0).u32(0).u32(0).u32(0);
        b.u32(1).u32(1).str("s").u8(0).u32(0).u32(0).u32(0).u8(1);
        for (int i = 0; i <= depth; ++i)
        {
            b.u32(0).u32(1);                                  // a dialog of one entry
            b.u32(0).u8(0).u8(1).u32(0).u32(1).u32(0).u32(1); // a question of one answer
            b.u32(1).u8(i < depth ? 1 : 0);                   // that nests the next dialog
        }
        // An answer's two counts come after its nested dialog, so they are written once the
        // innermost dialog is done, one pair per level.
        for (int i = 0; i <= depth; ++i)
            b.u32(0).u32(0);
        b.u32(0).str("");
        return b.str();
    };
    EXPECT_TRUE(read_into_kept_set(nested(max_dialog_depth), set));
    EXPECT_FALSE(read_into_kept_set(nested(max_dialog_depth + 1), set));
    EXPECT_NE(set.find("kept"), nullptr);
}

} // namespace
} // namespace questtest
