/*
 * Checks how error records turn into text. A record may point to the record that caused it;
 * describing the outermost one follows these pointers and writes the cause first, with each name
 * added behind it in brackets and quotes. The records are linked by address, so a cause has to
 * stay alive while the outer record is described.
 */
#include "tavok/error/ErrorInfo.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sstream>

namespace
{
using tavok::ErrorInfo;
using tavok::SystemErrorInfo;
using tavok::TextualErrorInfo;

TEST(ErrorInfo, AChainDescribesItsInnermostCauseFirst)
{
    const TextualErrorInfo inner("i/o error");
    const ErrorInfo middle("save.dat", &inner);
    const ErrorInfo outer("profile", &middle);
    EXPECT_EQ(outer.description(), "i/o error ('save.dat') ('profile')");
    EXPECT_EQ(TextualErrorInfo("bad", "x", &inner).description(), "badi/o error ('x')")
        << "a textual record's literal comes before its cause";
}

TEST(ErrorInfo, SystemErrorsUseTheSystemsTextWithoutLineBreaks)
{
    // Error number 2 is ENOENT.
    const SystemErrorInfo missing(2);
    EXPECT_EQ(missing.description(), "No such file or directory");
    EXPECT_EQ(SystemErrorInfo(2, "a.txt").description(), "No such file or directory ('a.txt')");
}

TEST(ErrorInfo, DescribingStaysWithinTheBuffer)
{
    const TextualErrorInfo inner("i/o error");
    const ErrorInfo outer("name", &inner);
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    // The size counts the terminating null: of 6 bytes, 5 hold text and the return value is 5. The
    // byte at index 6 must keep its 'x'.
    EXPECT_EQ(outer.describe(buffer, 6), 5u);
    EXPECT_STREQ(buffer, "i/o e");
    EXPECT_EQ(buffer[6], 'x');
    // With no buffer or no room nothing is written, not even a terminator.
    EXPECT_EQ(outer.describe(nullptr, 10), 0u);
    EXPECT_EQ(outer.describe(buffer, 0), 0u);
}

TEST(ErrorInfo, WritingARecordPutsItsDescriptionOnTheStream)
{
    std::ostringstream out;
    tavok::write_error_info(out, TextualErrorInfo("i/o error", "s"));
    EXPECT_EQ(out.str(), "i/o error ('s')");
}

} // namespace
