/*
 * Checks the exception class, the functions that report an error before throwing it, and the
 * allocator that throws when memory runs out. The throwers first write type, source location and
 * message to the exception channel, then throw the matching standard class; a failed allocation
 * takes the same reporting route. The log collects text from the whole process, so the tests
 * search it for their own entry and do not compare it whole.
 */
#include "tavok/error/Exception.h"

#include "tavok/error/Allocator.h"
#include "tavok/error/ReportThrow.h"
#include "tavok/log/LogTestSupport.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace
{

TEST(Exception, MessagesAreKeptUpToTheBufferAndEmptyOnesNameTheType)
{
    EXPECT_STREQ(tavok::Exception().what(), "tavok::Exception");
    EXPECT_STREQ(tavok::Exception("").what(), "tavok::Exception");
    EXPECT_STREQ(tavok::Exception("bad").what(), "bad");
    const std::string long_text(3000, 'x');
    // The message is cut to 2047 characters, which with the terminating null makes 2048 bytes.
    EXPECT_EQ(std::string(tavok::Exception(long_text.c_str()).what()), long_text.substr(0, 2047));
    const tavok::TextualErrorInfo cause("i/o error");
    EXPECT_STREQ(tavok::Exception(tavok::ErrorInfo("file", &cause)).what(), "i/o error ('file')");
}

TEST(ReportThrow, EveryThrowIsReportedOnTheExceptionChannelFirst)
{
    const tavok::SourceLocation where{"../src/tavok/stream", 12, "tavok::io::Stream::read"};
    EXPECT_THROW(tavok::throw_runtime_error(where, "boom"), std::runtime_error);
    EXPECT_NE(
        global_log_text().find("[exception] error: std::runtime_error\n"
                               "                       ../src/tavok/stream(12) : tavok::io::Stream::read : \n"
                               "                       boom\n"),
        std::string::npos);
}

TEST(ReportThrow, TheThrowersThrowTheirStandardClassWithTheMessage)
{
    const tavok::SourceLocation nowhere{"", 0, ""};
    // Caught by hand because EXPECT_THROW checks the type but gives no access to the message.
    try
    {
        tavok::throw_domain_error(nowhere, "not a number");
        FAIL();
    }
    catch (const std::domain_error& e)
    {
        EXPECT_STREQ(e.what(), "not a number");
    }
    EXPECT_THROW(tavok::throw_logic_error(nowhere, "x"), std::logic_error);
    EXPECT_NE(global_log_text().find("[exception] error: std::domain_error\n"
                                     "                       \n"
                                     "                       not a number\n"),
              std::string::npos)
        << "an empty location writes nothing on its line";
}

// Fails every allocation, counting what it was asked.
class FailingAllocator : public tavok::Allocator
{
public:
    // Returning null is how an allocator signals failure; turning that into an exception is left
    // to Allocator::allocate.
    void* malloc_block(std::size_t) override
    {
        ++asked;
        return nullptr;
    }
    void free_block(void*) override {}
    int asked = 0;
};

// Constructing an allocator makes it the current one, and destroying it brings the previous one
// back. The inner block exists to end the failing allocator's life before the last checks.
TEST(Allocator, TheNewestAllocatorServesUntilItIsDestroyed)
{
    tavok::Allocator& bottom = tavok::Allocator::current();
    {
        FailingAllocator failing;
        EXPECT_EQ(&tavok::Allocator::current(), &failing);
        try
        {
            tavok::Allocator::allocate(16);
            FAIL();
        }
        catch (const tavok::Exception& e)
        {
            EXPECT_STREQ(e.what(), "Allocator: Memory allocation failed.");
        }
        // One request means that allocate does not retry and that reporting the failure asks this
        // allocator for nothing more.
        EXPECT_EQ(failing.asked, 1);
        EXPECT_NE(global_log_text().find("tavok::Allocator::allocate : \n"), std::string::npos);
    }
    EXPECT_EQ(&tavok::Allocator::current(), &bottom);
    void* block = tavok::Allocator::allocate(16);
    EXPECT_NE(block, nullptr);
    // Freed while the allocator that supplied the block is the current one again.
    tavok::Allocator::deallocate(block);
}

} // namespace
