/*
 * Feeds level texts to the parser and reads back the thresholds they leave in the channel records.
 * A name in brackets picks the record, the letters e, w and i pick kinds, and a signed or assigned
 * number sets the level. Most cases parse from a string; the file cases also check that suspension
 * ends and that a fault names the file. Records are process-wide, so loops over cases reset them
 * after each one.
 */
#include "tavok/log/LogIni.h"

#include "tavok/error/Exception.h"
#include "tavok/log/LogTestSupport.h"

#include <gtest/gtest.h>
#include <sstream>

namespace
{
// The initial threshold of each kind, so M in an expected value means that nothing lowered it.
constexpr int32_t M = 2147483647;

struct Thresholds
{
    int32_t error, warning, info;
    bool operator==(const Thresholds&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Thresholds& t)
{
    return out << "{" << t.error << ", " << t.warning << ", " << t.info << "}";
}

// Looking a name up creates its record if there is none, so a channel the text never named answers
// with the defaults.
Thresholds thresholds_of(const std::string& channel)
{
    const tavok::LogChannelFlags& flags = tavok::get_log_channel_flags(channel);
    return {flags.threshold_of(tavok::log_error), flags.threshold_of(tavok::log_warning),
            flags.threshold_of(tavok::log_info)};
}

void parse(const std::string& text)
{
    std::istringstream in(text);
    tavok::parse_log_ini(in);
}

class LogIniTest : public LogThresholdsTest
{
};

// Lowering by -3 leaves 2, while =3 leaves 3; a bare 3 changes nothing. Kind letters count only in
// lower case and directly before the level: "E=3" and "e x =3" both set the three kinds. A star
// channel copies the defaults over the records, so "[a] -* [*] +2" brings a back to M, not to 2.
TEST_F(LogIniTest, LevelsAreAppliedAsTheFileSays)
{
    struct Case
    {
        const char* text;
        const char* channel;
        Thresholds expected;
    } cases[] = {
        {"[tavok.io] i -3", "tavok.io", {M, M, 2}},
        {"['ScreenSystem'] -*", "ScreenSystem", {-1, -1, -1}},
        {"[!] e =* w -*", "!", {M, -1, M}},
        {"; [*] -*", "*", {M, M, M}},
        {"[ io ] -*", "io ", {-1, -1, -1}},
        {"['a]b'] -*", "a]b", {-1, -1, -1}},
        {"[a\\]b] -*", "a]b", {-1, -1, -1}},
        {"[a\\tb] -*", "a\tb", {-1, -1, -1}},
        {"[a] e 3", "a", {M, M, M}},
        {"[a] =0 [a] e=3", "a", {3, 0, 0}},
        {"[a] =x", "a", {0, 0, 0}},
        {"[a] =0 E=3", "a", {3, 3, 3}},
        {"[a] =0 e x =3", "a", {3, 3, 3}},
        {"[a] -* [*] =0", "a", {0, 0, 0}},
        {"[a] -* [*] +2", "a", {M, M, M}},
        {"#define x\n[a] -*", "a", {-1, -1, -1}},
        {"#define\n[a] -*", "a", {M, M, M}},
        {"// [a] -*", "a", {M, M, M}},
        {"/x [a] -*", "a", {-1, -1, -1}},
        {"[a]\n w\n -\n *", "a", {M, -1, M}},
        {"[a] -5", "a", {4, 4, 4}},
        {"[a] = - 5", "a", {4, 4, 4}},
        {"[a] +99999999999 i -2", "a", {M, M, 1}},
    };
    for (const auto& c : cases)
    {
        EXPECT_NO_THROW(parse(c.text)) << c.text;
        EXPECT_EQ(thresholds_of(c.channel), c.expected) << c.text;
        TearDown();
    }
}

TEST_F(LogIniTest, StarAppliesToTheDefaultsAndEveryRecordButNotTheGlobalFilter)
{
    // Created before the parse to show that existing records are overwritten; ini.later is created
    // afterwards and copies the changed defaults.
    tavok::get_log_channel_flags("ini.existing");
    parse("[*] =0");
    EXPECT_EQ(thresholds_of("*"), (Thresholds{0, 0, 0}));
    EXPECT_EQ(thresholds_of("ini.existing"), (Thresholds{0, 0, 0}));
    EXPECT_EQ(thresholds_of("ini.later"), (Thresholds{0, 0, 0}));
    EXPECT_EQ(thresholds_of("!"), (Thresholds{M, M, M}));
}

TEST_F(LogIniTest, ALevelBeforeAnyChannelGoesToTheEmptyName)
{
    parse("e -2");
    ASSERT_NE(tavok::find_log_channel_flags(""), nullptr);
    EXPECT_EQ(thresholds_of(""), (Thresholds{1, M, M}));
}

// Levels take effect as they are read. In the first case e is already -1 when "+=" throws, and [b]
// is never reached. In the second, a line break between the sign and the equals sign makes no
// difference, and the later "[a] =0" is not applied.
TEST_F(LogIniTest, ASignBeforeAnEqualsSignStopsTheReadingKeepingWhatCameBefore)
{
    const struct
    {
        const char* text;
        Thresholds a, b;
    } cases[] = {
        {"[a] e -* [a] += 3 [b] -*", {-1, M, M}, {M, M, M}},
        {"[b] -* [a] w =0 -\n = 3 [a] =0", {M, 0, M}, {-1, -1, -1}},
    };
    for (const auto& c : cases)
    {
        try
        {
            parse(c.text);
            ADD_FAILURE() << c.text << ": read on past the sign";
        }
        catch (const tavok::Exception& fault)
        {
            EXPECT_STREQ(fault.what(), "NOT IMPLEMENTED") << c.text;
        }
        EXPECT_EQ(thresholds_of("a"), c.a) << c.text;
        EXPECT_EQ(thresholds_of("b"), c.b) << c.text;
        TearDown();
    }
    // A sign at the end of the file is no level and no fault.
    EXPECT_NO_THROW(parse("[a] -* [a] +"));
    EXPECT_EQ(thresholds_of("a"), (Thresholds{-1, -1, -1}));
}

TEST_F(LogIniTest, TheFileIsReadWithLoggingSuspendedAndItsFaultNamesIt)
{
    ScratchFolder folder;
    // The Windows line ends must not disturb the reading: "i -1" leaves 0, and the fault in the
    // second line keeps ini.last from being lowered.
    const std::string file =
        folder.write("levels.log.ini", "[ini.file] i -1\r\n[ini.other] -= 2\r\n[ini.last] -*");
    try
    {
        tavok::read_log_ini(file);
        ADD_FAILURE() << "the fault was not told";
    }
    catch (const tavok::Exception& fault)
    {
        const std::string text = fault.what();
        EXPECT_NE(text.find(file), std::string::npos) << text;
        EXPECT_NE(text.find("NOT IMPLEMENTED"), std::string::npos) << text;
    }
    EXPECT_EQ(thresholds_of("ini.file"), (Thresholds{M, M, 0}));
    EXPECT_EQ(thresholds_of("ini.last"), (Thresholds{M, M, M}));
    // Reading suspends logging through this count, which has to return to 0 even when the parse
    // throws, or the log would stay silent.
    EXPECT_EQ(tavok::log_global_filter().suspend_count.load(), 0);
}

TEST_F(LogIniTest, AMissingFileChangesNothing)
{
    tavok::read_log_ini("/no/such/folder/x.log.ini");
    EXPECT_EQ(thresholds_of("*"), (Thresholds{M, M, M}));
    EXPECT_EQ(tavok::log_global_filter().suspend_count.load(), 0);
}

// Values too large for 32 bits are held at M or -M. The range is symmetric, so a negative level
// can be negated without overflow.
TEST(LogIniToken, LevelTextsConvertToNumbers)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"+*", M}, {"-*", -M}, {"*", 0}, {"12", 12}, {"-3", -3}, {"+99999999999", M}, {"-99999999999", -M},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ((tavok::LogIniToken{tavok::LogIniToken::level, text}.level_value()), value) << text;
}

} // namespace
