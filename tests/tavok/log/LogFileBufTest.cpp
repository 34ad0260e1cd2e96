/*
 * Writes lines through channels into a log stream and compares the resulting file byte for byte.
 * The stream's buffer adds the prefix, indents continuation lines, copies errors and warnings to a
 * debugger stream, and opens its file late, moving the previous run aside. Other cases hold the
 * file back until it is released, or keep a line open while another thread wants to write. Text
 * must be flushed, or the stream closed, before the file is read back.
 */
#include "tavok/log/LogChannel.h"
#include "tavok/log/LogLock.h"
#include "tavok/log/LogStream.h"
#include "tavok/log/LogTestSupport.h"

#include <condition_variable>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <sstream>
#include <thread>

namespace
{
using tavok::LogChannel;
using tavok::LogStream;
namespace mode = tavok::open_mode;

// A log of its own in a scratch folder, with a stand-in for the debugger output.
class LogFileBufTest : public testing::Test
{
protected:
    // Sees only what has been flushed, so tests end their output with std::endl or std::flush
    // before calling it.
    std::string text() { return ScratchFolder::read(folder.path("run.log")); }

    // The order of these members matters: the stream uses the folder's path and the debugger's
    // address, and the channels use the stream. Members are destroyed in reverse, so the stream
    // can still write its last text while the folder and the debugger exist.
    ScratchFolder folder;
    std::ostringstream debugger;
    LogStream stream{folder.path("run.log").c_str(), mode::out | mode::trunc, &debugger};
    LogChannel info{stream, tavok::log_info_bit};
    LogChannel warning{stream, tavok::log_warning_bit};
    LogChannel error{stream, tavok::log_error_bit};
};

TEST_F(LogFileBufTest, ContinuationLinesAreIndentedByThePrefixWidth)
{
    // The prefix "[ScreenSystem] " is 15 characters wide: 12 for the name, two brackets and a
    // space. The second line therefore starts after 15 spaces.
    info.line_named("ScreenSystem") << "a\nb\n" << std::flush;
    EXPECT_EQ(text(), "[ScreenSystem] a\n"
                      "               b\n");
    // Without a new line, the next text continues under the same prefix.
    stream << "c\n" << std::flush;
    EXPECT_EQ(text(), "[ScreenSystem] a\n"
                      "               b\n"
                      "               c\n");
}

TEST_F(LogFileBufTest, LinesOfOneChannelShareAPrefixUntilAnotherChannelWrites)
{
    // The second line has the same name and kind, so it gets six spaces, the width of "[one] ", in
    // place of a prefix.
    info.line_named("one") << "first\n";
    info.line_named("one") << "second\n";
    info.line_named("two") << "third" << std::endl;
    EXPECT_EQ(text(), "[one] first\n"
                      "      second\n"
                      "[two] third\n");
}

TEST_F(LogFileBufTest, ErrorsAndWarningsAreTaggedAndCopiedToTheDebuggerOutput)
{
    error.line_named("exception") << "boom" << std::endl;
    warning.line_named("tavok.io") << "careful\nagain" << std::endl;
    info.line_named("tavok.io") << "quiet" << std::endl;
    // The tag counts towards the indentation: "[tavok.io] warning: " is 20 characters, so "again"
    // follows 20 spaces.
    const std::string expected = "[exception] error: boom\n"
                                 "[tavok.io] warning: careful\n"
                                 "                    again\n";
    EXPECT_EQ(text(), expected + "[tavok.io] quiet\n");
    EXPECT_EQ(debugger.str(), expected) << "info lines stay out of the debugger output";
}

TEST_F(LogFileBufTest, ThePreviousRunIsKept)
{
    folder.write("kept.log", "last run\n");
    {
        // The inner scope closes the stream before the files are read. Opening kept.log moves the
        // old contents to kept.prev.log, so nothing of the last run is mixed into the new file.
        LogStream next(folder.path("kept.log").c_str(), mode::out | mode::trunc, nullptr);
        LogChannel channel(next, tavok::log_info_bit);
        channel.line() << "this run" << std::endl;
    }
    EXPECT_EQ(ScratchFolder::read(folder.path("kept.prev.log")), "last run\n");
    EXPECT_EQ(ScratchFolder::read(folder.path("kept.log")), "[] this run\n");
}

TEST_F(LogFileBufTest, NothingIsCreatedUntilALineIsEmitted)
{
    info.line() << "pending";
    EXPECT_FALSE(std::filesystem::exists(folder.path("run.log")));
    // The flush creates the file and also adds the newline that the pending line never got.
    stream.flush();
    EXPECT_EQ(text(), "[] pending\n");
}

TEST_F(LogFileBufTest, ALineWithoutANewlineEndsWhole)
{
    // This text has no newline, so the next line has to end it first; "second" then goes on a line
    // of its own instead of being joined to "first".
    info.line_named("one") << "first";
    info.line_named("one") << "second" << std::flush;
    info.line_named("one") << "third\n";
    info.line_named("two") << "fourth";
    // The name is the same as in the line before, but the kind differs, so a new prefix with the
    // error tag is written.
    error.line_named("two") << "fifth" << std::endl;
    // The flush ends the shared prefix: the next line starts with its own.
    EXPECT_EQ(text(), "[one] first\n"
                      "      second\n"
                      "[one] third\n"
                      "[two] fourth\n"
                      "[two] error: fifth\n");
}

TEST(LogFileBuf, TextNotYetWrittenReachesTheFileWhenTheLogCloses)
{
    ScratchFolder folder;
    {
        LogStream last(folder.path("last.log").c_str(), mode::out | mode::trunc, nullptr);
        LogChannel channel(last, tavok::log_info_bit);
        channel.line() << "done";
        // Neither line is flushed; closing the stream at the end of the scope writes them. The
        // empty channel name gives the prefix "[] ", hence the three spaces.
        channel.line() << "last words";
    }
    EXPECT_EQ(ScratchFolder::read(folder.path("last.log")), "[] done\n   last words\n");
}

TEST(LogFileBuf, ReservingOpensTheFileBeforeAnyLineSoThatACrashReportNeedNotAllocate)
{
    ScratchFolder folder;
    LogStream log(folder.path("crash.log").c_str(), mode::out | mode::trunc, nullptr);
    log.buffer().reserve();
    EXPECT_EQ(log.buffer().opened_path(), folder.path("crash.log"));
    // Text sent straight to the stream, with no channel line before it, gets no prefix.
    log << "\nCallStack:\n" << std::flush;
    EXPECT_EQ(ScratchFolder::read(folder.path("crash.log")), "\nCallStack:\n");
}

TEST(LogFileBuf, AHeldFileIsLeftAsItWasUntilReleased)
{
    ScratchFolder folder;
    folder.write("game.log", "running copy\n");
    folder.write("game.prev.log", "crash stack\n");
    const auto start = [&](LogStream& log)
    {
        // The hold has to come before the reserve, which would otherwise open the file and move
        // the previous run aside.
        log.buffer().hold_file();
        log.buffer().reserve();
        LogChannel(log, tavok::log_info_bit).line() << "starting" << std::endl;
        EXPECT_TRUE(log.good()) << "kept lines are written lines";
    };
    {
        // A copy that finds another one running never releases.
        LogStream second(folder.path("game.log").c_str(), mode::out | mode::trunc, nullptr);
        start(second);
        // Still unopened after a reserve and a flushed line. When this stream closes without a
        // release, its kept text is dropped and both files stay as they were.
        EXPECT_EQ(second.buffer().opened_path(), "");
    }
    EXPECT_EQ(ScratchFolder::read(folder.path("game.log")), "running copy\n");
    EXPECT_EQ(ScratchFolder::read(folder.path("game.prev.log")), "crash stack\n");

    // The copy that runs releases once the lock is its own: what it wrote before comes first.
    LogStream first(folder.path("game.log").c_str(), mode::out | mode::trunc, nullptr);
    start(first);
    // Only now is game.log moved over game.prev.log, replacing the crash stack, and the kept "[]
    // starting" written to the new file.
    first.buffer().release_file();
    EXPECT_EQ(first.buffer().opened_path(), folder.path("game.log"));
    EXPECT_EQ(ScratchFolder::read(folder.path("game.prev.log")), "running copy\n");
    LogChannel(first, tavok::log_info_bit).line_named("run") << "later" << std::endl;
    EXPECT_EQ(ScratchFolder::read(folder.path("game.log")), "[] starting\n[run] later\n");
}

TEST(LogFileBuf, AStreamWithoutAFileRefusesEverything)
{
    // With a null path the stream is in the failed state, so writing does nothing and no file name
    // is recorded.
    LogStream nowhere(nullptr, mode::out | mode::trunc, nullptr);
    LogChannel channel(nowhere, tavok::log_info_bit);
    channel.line() << "lost" << std::endl;
    EXPECT_TRUE(nowhere.fail());
    EXPECT_TRUE(nowhere.buffer().file_name().empty());
}

TEST_F(LogFileBufTest, AnOpenLineKeepsOtherThreadsWaiting)
{
    std::mutex step;
    std::condition_variable changed;
    bool open = false;
    bool finish = false;
    std::thread holder(
        [&]
        {
            // The line lives until the end of this function, so the buffer stays locked while the
            // thread waits for the finish flag.
            const tavok::LogLine held = info.line_named("first");
            held << "one ";
            std::unique_lock<std::mutex> lock(step);
            open = true;
            changed.notify_all();
            changed.wait(lock, [&] { return finish; });
            held << "line" << std::endl;
        });
    std::unique_lock<std::mutex> lock(step);
    changed.wait(lock, [&] { return open; });

    // The open line holds the buffer, so any other line waits for it; it does not hold the
    // process log lock, which a waiting line's channel takes first, so the two cannot deadlock.
    const bool taken = stream.buffer().lock().try_lock();
    if (taken)
        stream.buffer().lock().unlock();
    EXPECT_FALSE(taken);
    ASSERT_TRUE(tavok::log_lock().try_lock());
    tavok::log_lock().unlock();
    EXPECT_TRUE(tavok::is_log_channel_enabled("first", tavok::log_info, 0));
    // Started while the first line is still open. Whether this thread arrives early and waits or
    // arrives late, its text comes second, which makes the expected file certain.
    std::thread other([this] { info.line_named("second") << "two" << std::endl; });

    finish = true;
    changed.notify_all();
    lock.unlock();
    holder.join();
    other.join();
    EXPECT_EQ(text(), "[first] one line\n"
                      "[second] two\n");
}

} // namespace
