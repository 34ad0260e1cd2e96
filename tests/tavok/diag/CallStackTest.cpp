/*
 * Checks the text a call stack writes, both for the running thread and for frames handed over in a
 * crash report. Two exported functions calling each other give the live walk known names to find.
 * The crash tests fill in a report by hand, so the expected lines are exact.
 */
#include "tavok/diag/CallStack.h"

#include "platform/system/CrashHandler.h"

#include <gtest/gtest.h>
#include <sstream>
#include <vector>

// Exported functions, so that the stack can name them.
__attribute__((noinline)) void call_stack_test_inner(std::ostream& out)
{
    tavok::CallStack().write(out);
    out << ' '; // keeps the call from being a tail call
}

// The output after the call keeps this frame on the stack too, as in the inner function.
__attribute__((noinline)) void call_stack_test_outer(std::ostream& out)
{
    call_stack_test_inner(out);
    out << ' ';
}

namespace
{

std::string written(const tavok::CallStack& stack)
{
    std::ostringstream out;
    stack.write(out);
    return out.str();
}

TEST(CallStack, CurrentStackNamesItsCallersInnermostFirst)
{
    std::ostringstream out;
    call_stack_test_outer(out);
    const std::string text = out.str();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    ASSERT_EQ(text.rfind("\nCallStack:\n\ncall_stack_test_inner(std::ostream&);\n", 0), 0u)
        << "the walk starts at the caller\n"
        << text;
    const size_t inner = text.find("\ncall_stack_test_inner(std::ostream&);\n");
    const size_t outer = text.find("\ncall_stack_test_outer(std::ostream&);\n");
    ASSERT_NE(inner, std::string::npos) << text;
    ASSERT_NE(outer, std::string::npos) << text;
    EXPECT_LT(inner, outer);
}

TEST(CallStack, CrashFramesNamedOrGivenAsAddresses)
{
    // The first frame is a function's very first byte, so it must be looked up as it stands; one
    // byte lower would fall outside the function.
    const void* frames[] = {
        reinterpret_cast<const void*>(&call_stack_test_inner), // the faulting instruction itself
        nullptr,                                               // skipped
        reinterpret_cast<const void*>(0x10),                   // no symbol
    };
    platform::CrashReport report;
    report.signal = 11;
    report.frames = frames;
    report.frame_count = 3;
    EXPECT_EQ(written(tavok::CallStack(report)),
              "\nCallStack:\n\ncall_stack_test_inner(std::ostream&);\n0x00000010();\n\n");
}

TEST(CallStack, StopsAfter512Frames)
{
    // All 700 frames share one address without a symbol, so counting its lines counts the frames
    // kept.
    const std::vector<const void*> frames(700, reinterpret_cast<const void*>(0x20));
    platform::CrashReport report;
    report.frames = frames.data();
    report.frame_count = static_cast<int>(frames.size());
    const tavok::CallStack stack(report);
    EXPECT_EQ(stack.size(), 512);
    const std::string text = written(stack);
    size_t lines = 0;
    // 0x1F is 0x20 - 1, the byte before the return address.
    for (size_t at = text.find("0x0000001F();"); at != std::string::npos;
         at = text.find("0x0000001F();", at + 1))
        ++lines;
    EXPECT_EQ(lines, 0u) << "return addresses print as they are, not as the looked-up byte";
    for (size_t at = text.find("0x00000020();"); at != std::string::npos;
         at = text.find("0x00000020();", at + 1))
        ++lines;
    // The count carries on from the first search, which must have found none.
    EXPECT_EQ(lines, 512u);
}

} // namespace
