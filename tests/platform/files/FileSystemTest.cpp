/*
 * Checks the small system helpers against real files and a scripted message box. The file
 * functions return 0 or an errno value, so the tests compare the exact reason for a refusal. The
 * message box tests cover both the fake, which takes its answers from a list, and the SDL one,
 * which must not wait for a user when there is no screen.
 */
#include "platform/files/FileSystem.h"

#include "platform/ScratchFolder.h"
#include "platform/shell/MessageBox.h"
#include "platform/system/ErrorText.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace
{

TEST(FileSystem, MovingNeverReplacesAndCopyingOnlyWhenAsked)
{
    ScratchFolder folder;
    const std::string a = folder.write("a", "A");
    const std::string b = folder.write("b", "B");
    EXPECT_EQ(platform::move_file(a, b), EEXIST);
    EXPECT_EQ(ScratchFolder::read(b), "B");
    EXPECT_EQ(platform::copy_file(a, b, false), EEXIST);
    EXPECT_EQ(platform::copy_file(a, b, true), 0);
    EXPECT_EQ(ScratchFolder::read(b), "A");
    EXPECT_EQ(platform::move_file(a, folder.path("c")), 0);
    EXPECT_FALSE(platform::path_exists(a));
    // The earlier move took the source away, so the reason is now ENOENT.
    EXPECT_EQ(platform::move_file(a, folder.path("d")), ENOENT);
}

TEST(FileSystem, FoldersAreMadeOneLevelAtATime)
{
    ScratchFolder folder;
    // The parent x does not exist yet, and it is not made along the way.
    EXPECT_EQ(platform::make_directory(folder.path("x/y")), ENOENT);
    EXPECT_EQ(platform::make_directory(folder.path("x")), 0);
    EXPECT_EQ(platform::make_directory(folder.path("x")), EEXIST);
    EXPECT_EQ(platform::remove_tree(folder.path("x")), 0);
}

TEST(ErrorText, TheSystemsTextWithoutLineBreaks)
{
    EXPECT_EQ(platform::system_error_text(ENOENT), "No such file or directory");
    // A number the system does not know still gives some text, so a message is never blank.
    EXPECT_FALSE(platform::system_error_text(99999).empty());
    platform::set_last_error(EACCES);
    EXPECT_EQ(platform::last_error(), EACCES);
}

TEST(MessageBox, TheFakeRecordsAndAnswersFromItsScriptThenTheDefault)
{
    platform::FakeMessageBox box;
    box.answers = {platform::MessageAnswer::ignore};
    const platform::MessageBoxRequest request{"text", "caption",
                                              platform::MessageButtons::abort_retry_ignore};
    EXPECT_EQ(box.show(request).answer, platform::MessageAnswer::ignore);
    // The one scripted answer is used up, so this call gets retry, the default for these buttons.
    EXPECT_EQ(box.show(request).answer, platform::MessageAnswer::retry);
    EXPECT_EQ(box.shown.size(), 2u);
    EXPECT_EQ(platform::default_answer(platform::MessageButtons::ok), platform::MessageAnswer::ok);
}

TEST(MessageBox, HeadlessTheRealBoxAnswersItsDefaultAtOnce)
{
    // The tests run with SDL's dummy video driver.
    platform::SdlMessageBox box;
    const auto result = box.show({"text", "caption", platform::MessageButtons::retry_cancel});
    // The result tells that no box appeared, so a caller can tell a default answer from a user's.
    EXPECT_FALSE(result.shown);
    EXPECT_EQ(result.answer, platform::MessageAnswer::retry);
}

} // namespace
