/*
 * Writes game records to memory, compares them with golden files byte for byte, and reads them
 * back into fresh objects. The reader runs over bare record bytes without a stream header, so a
 * test can ask at the end whether anything was left unread. Writing a loaded object again must
 * give the current bytes, which also holds for a record read from the older container layout.
 * Records cut short must throw instead of loading in part.
 */
#include "GameFixture.h"
#include "RecordBytes.h"
#include "sunvale/game/GameHolder.h"
#include "sunvale/game/SkillEvents.h"
#include "sunvale/game/Skills.h"
#include "tavok/io/Failure.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

// Two skills with caps wide enough for the amounts below.
const char* const record_skills_xml = R"(<character>
  <skills>
    <farmer><level><new_product k="0.125"/></level><level><new_product k="0.5"/></level></farmer>
    <warrior><level><attack k="0.25"/></level><level><attack k="0.5"/></level></warrior>
  </skills>
</character>)";

TEST(Records, SkillsRoundTrip)
{
    Skills skills(*gametest::document(record_skills_xml));
    std::map<std::string, SkillInfo> rows;
    // The rows must be filled before raise, which takes a row and not a skill's name.
    skills.skill_infos(rows);
    skills.raise(rows.at("farmer"));
    skills.raise(rows.at("warrior"));
    gametest::Writer writer;
    skills.write(writer.out);
    EXPECT_EQ(writer.bytes(), gametest::golden("skills_v0.bin"));

    Skills loaded(*gametest::document(record_skills_xml));
    gametest::Reader reader(writer.bytes());
    loaded.read(reader.in);
    EXPECT_TRUE(reader.at_end());
    // One level of each skill is loaded: attack rises from 1 by 0.25, while new_product falls from
    // 1 by 0.125.
    EXPECT_FLOAT_EQ(loaded.value("attack"), 1.25f);
    EXPECT_FLOAT_EQ(loaded.value("new_product"), 0.875f);
    EXPECT_EQ(loaded.level("farmer"), 1);
    EXPECT_TRUE(loaded.can_raise_any()) << "the tables come from the document";
    gametest::Writer again;
    loaded.write(again.out);
    EXPECT_EQ(again.bytes(), writer.bytes());
}

TEST(Records, SkillEventsInBothContainerLayouts)
{
    // Both files hold the same events, so either one, once loaded, must be written as the bytes of
    // the unmarked file.
    const std::string current = gametest::golden("skill_events_v0.bin");
    for (const char* file : {"skill_events_v0.bin", "skill_events_v0_marked.bin"})
    {
        SkillEvents events;
        gametest::Reader reader(gametest::golden(file));
        events.read(reader.in);
        EXPECT_TRUE(reader.at_end()) << file;
        EXPECT_FLOAT_EQ(events.pending().at("new_product_specific_rose"), 0.25f) << file;
        const auto& steps = events.steps().at("attack_specific_ant");
        ASSERT_EQ(steps.size(), 2u) << file;
        EXPECT_FLOAT_EQ(steps.front().count, 4.0f);
        EXPECT_FLOAT_EQ(steps.front().effects.at("a"), 0.5f);
        EXPECT_TRUE(steps.back().effects.empty());
        gametest::Writer writer;
        events.write(writer.out);
        EXPECT_EQ(writer.bytes(), current) << file << ": written in the current layout";
    }
}

TEST(Records, TruncatedRecordsFailTheStream)
{
    for (const char* file : {"skills_v0.bin", "skill_events_v0.bin"})
    {
        const std::string bytes = gametest::golden(file);
        // Cuts fall at 0, 7, 14 and so on, below the full size, so the complete record is not
        // among them. Fresh objects per cut keep a failed read from touching the next one.
        for (size_t cut = 0; cut < bytes.size(); cut += 7)
        {
            gametest::Reader reader(bytes.substr(0, cut));
            Skills skills;
            SkillEvents events;
            EXPECT_THROW(std::string(file) == "skills_v0.bin" ? skills.read(reader.in)
                                                              : events.read(reader.in),
                         io::Failure)
                << file << " cut at " << cut;
        }
    }
}

TEST(Records, TheGameHolderIsAVersionAlone)
{
    GameHolder holder;
    gametest::Writer writer;
    holder.write(writer.out);
    // The whole record is one 32-bit zero, four bytes.
    EXPECT_EQ(writer.bytes(), gametest::Bytes().i32(0).bytes());
    gametest::Reader reader(writer.bytes());
    holder.read(reader.in);
    EXPECT_TRUE(reader.at_end());
}

} // namespace
} // namespace tavok::sunvale
