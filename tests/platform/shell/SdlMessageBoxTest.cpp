#include "platform/XvfbServer.h"
#include "platform/shell/MessageBox.h"
#include "platform/system/ForkedChildren.h"
#include "platform/system/InstanceLock.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

// Last: the X headers' macros (None, Bool) clash with names in the others.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{

// The game's window library answers a termination signal by queueing a quit, which no one reads
// while a box runs its own loop; the child stands in for that with a handler that counts.
volatile std::sig_atomic_t quits_queued = 0;
void queue_quit(int)
{
    quits_queued = quits_queued + 1;
}

// A box on an X server of the test's own, shown by a forked child that stands for the game.
class SdlMessageBoxOnX : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!server.available())
        {
            if (xvfb_required())
                FAIL() << server.failure();
            GTEST_SKIP() << server.failure();
        }
    }

    // Signals sent before the box opens are only queued; the first after it ends the child.
    // False, the child killed, when ten seconds of signals do not end it.
    static bool terminate(pid_t child, int& status)
    {
        pid_t ended = 0;
        for (int attempt = 0; attempt < 100 && ended == 0; ++attempt)
        {
            kill(child, SIGTERM);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ended = waitpid(child, &status, WNOHANG);
        }
        if (ended == child)
            return true;
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return false;
    }

    const X11LeakPause pause;
    XvfbServer server{"800x600x24"};
};

// A termination signal closes the box and reaches the game's own handler, which ends the game
// as its window's close does, saving the running game; a box asked for after that is not shown.
TEST_F(SdlMessageBoxOnX, ATerminationSignalClosesTheBoxAndReachesTheGamesHandler)
{
    // Installed before the fork: the first signal may come as soon as the child is there.
    const auto before = std::signal(SIGTERM, queue_quit);
    const pid_t child = fork();
    if (child != 0)
        std::signal(SIGTERM, before);
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        platform::SdlMessageBox box;
        box.show({"The disk is full.", "Saved game", platform::MessageButtons::ok});
        const bool handed_over = quits_queued > 0;
        const platform::MessageBoxResult next = box.show({"The profile was not saved.", "Player profile"});
        _exit(next.shown ? 4 : handed_over ? 0 : 3);
    }
    int status = 0;
    ASSERT_TRUE(terminate(child, status)) << "the box kept the program alive through ten seconds of signals";
    ASSERT_TRUE(WIFEXITED(status)) << "the signal ended the program in the box: " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: the game's handler did not hear it; 4: a box opened after it";
}

// The processes whose parent is `parent`.
std::vector<pid_t> children_of(pid_t parent)
{
    const std::set<int> children = platform::child_processes(parent);
    return {children.begin(), children.end()};
}

// Alive and not a zombie waiting to be reaped.
bool running(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
        return false;
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    char state = 0;
    return fields >> state && state != 'Z' && state != 'X';
}

TEST_F(SdlMessageBoxOnX, TheBoxOfAGameEndedByASignalHoldsNoLockAndEndsWithIt)
{
    const std::string folder = testing::TempDir() + "sdl_box_lock_" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0)
    {
        std::signal(SIGTERM, queue_quit);
        const platform::InstanceLock lock("Sunvale", folder);
        if (!lock.acquired())
            _exit(3);
        platform::SdlMessageBox box;
        box.show({"The disk is full.", "Saved game", platform::MessageButtons::ok});
        _exit(0);
    }
    // The box is up once SDL forked its child for it.
    std::vector<pid_t> box_children;
    for (int attempt = 0; attempt < 100 && box_children.empty(); ++attempt)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        box_children = children_of(game);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    int status = 0;
    ASSERT_TRUE(terminate(game, status)) << "the box kept the game alive";
    {
        const platform::InstanceLock next("Sunvale", folder);
        EXPECT_TRUE(next.acquired()) << "the next start finds the lock free at once";
    }
    for (const pid_t child : box_children)
    {
        bool gone = false;
        for (int attempt = 0; attempt < 50 && !gone; ++attempt)
        {
            gone = !running(child);
            if (!gone)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_TRUE(gone) << "the box's process " << child << " outlived its game";
        if (!gone)
            kill(child, SIGKILL);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

struct DrawnBox
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The box of that caption as the X server has it once it shows; nothing within thirty seconds (a
// sanitized child on a busy machine is slow to draw it).
std::optional<DrawnBox> find_box(const std::string& display_name, const std::string& caption)
{
    Display* display = XOpenDisplay(display_name.c_str());
    if (!display)
        return std::nullopt;
    std::optional<DrawnBox> found;
    for (int attempt = 0; attempt < 300 && !found; ++attempt)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
            continue;
        for (unsigned int i = 0; i < count && !found; ++i)
        {
            XTextProperty name{};
            XWindowAttributes attributes{};
            // SDL names the box in UTF-8, which XFetchName does not return.
            if (XGetWMName(display, children[i], &name) && name.value &&
                caption == reinterpret_cast<const char*>(name.value) &&
                XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
                found = DrawnBox{attributes.x, attributes.y, attributes.width, attributes.height};
            if (name.value)
                XFree(name.value);
        }
        if (children)
            XFree(children);
    }
    XCloseDisplay(display);
    return found;
}

// Drawn on an 800 x 600 screen, a box lies wholly on it whatever its text: a home of long spaced
// folders, a path deeper than any line, a text of many lines.
TEST_F(SdlMessageBoxOnX, ADrawnBoxFitsTheScreenWhateverItsText)
{
    std::string spaced = "/home";
    for (int folder = 0; folder < 40; ++folder)
        spaced += "/My Long Spaced Folder Number " + std::to_string(folder);
    spaced += "/tavolabs07/sunvaletide/sunvale/profiles/0/saved_games/adventure/autosave.game";
    std::string deep = "/home";
    while (deep.size() < 4000)
        deep += "/folder_" + std::to_string(deep.size());
    deep += "/slot_2.game";
    std::string broken = "/home/player";
    for (int line = 0; line < 24; ++line)
        broken += "\nline " + std::to_string(line);
    broken += "/tavolabs07/sunvaletide/sunvale/profiles/0/saved_games/adventure/autosave.game";
    std::string words;
    for (int i = 0; i < 400; ++i)
        words += "word ";
    const std::string cause = " cannot be read: the file is damaged, or was not written by this game.";
    const struct
    {
        std::string what;
        std::string text;
        std::string kept; // the box's text holds it whole
    } cases[] = {
        {"spaced folders", "\"" + spaced + "\"" + cause, "/adventure/autosave.game\"" + cause.substr(0, 15)},
        {"deep path", "\"" + deep + "\"" + cause, "/slot_2.game\""},
        {"line breaks in a folder's name", "\"" + broken + "\"" + cause, "/autosave.game\"" + cause},
        {"many words", words, "word word"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string fitted = platform::fit_message_text(c.text, 60, 18);
        // Lines are broken at spaces or inside a path: both are read past.
        const auto squeezed = [](std::string text)
        {
            std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
            return text;
        };
        EXPECT_NE(squeezed(fitted).find(squeezed(c.kept)), std::string::npos) << fitted;
        EXPECT_EQ(fitted.find("\u2026"), std::string::npos) << "the X server's fonts have no ellipsis";
        const std::string caption = "Saved game " + std::to_string(&c - cases);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            std::signal(SIGTERM, queue_quit);
            platform::SdlMessageBox box;
            box.show({c.text, caption, platform::MessageButtons::ok});
            _exit(0);
        }
        const std::optional<DrawnBox> box = find_box(server.display(), caption);
        int status = 0;
        EXPECT_TRUE(terminate(child, status));
        ASSERT_TRUE(box) << "no box was drawn";
        EXPECT_GE(box->x, 0);
        EXPECT_GE(box->y, 0);
        EXPECT_LE(box->x + box->width, 800);
        EXPECT_LE(box->y + box->height, 600);
        EXPECT_GT(box->height, 150) << "the box holds its lines";
    }
}

} // namespace
