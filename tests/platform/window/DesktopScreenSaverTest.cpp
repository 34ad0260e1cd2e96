/*
 * Checks the desktop's screen-saver answers first with SDL's dummy video driver, where each query
 * comes back empty, then against a virtual X server. In the second test a separate X connection
 * changes the server's state and the saver under test must report it. That test is skipped when no
 * server is available, unless one is required.
 */
#include "platform/window/DesktopScreenSaver.h"

#include "platform/XvfbServer.h"
#include "platform/window/SdlWindowSystem.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

// Last: the X headers' macros (None, Bool) clash with names in the others.
#include <X11/Xlib.h>

namespace
{

// Sets an environment variable for the life of a test.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        // The old value is copied before this call, because setenv may invalidate the pointer that
        // getenv returned.
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DesktopScreenSaver, HeadlessTheDesktopCannotTell)
{
    // Declared before the window system, so the driver is chosen before video starts and restored
    // only after the window system is gone.
    const ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    platform::DesktopScreenSaver saver;
    EXPECT_FALSE(saver.settings()) << "before the video starts";
    platform::SdlWindowSystem windows;
    EXPECT_FALSE(saver.settings());
    EXPECT_FALSE(saver.idle_ms());
    EXPECT_FALSE(saver.running());
    saver.allow(true);
    saver.allow(false);
}

// The X server's own screen-saver setting, idle time and state, as another client sets them.
TEST(DesktopScreenSaver, OnX11ItReadsTheServersScreenSaver)
{
    XvfbServer server("640x480x24");
    ASSERT_TRUE(server.available() || !xvfb_required()) << server.failure();
    if (!server.available())
        GTEST_SKIP() << server.failure() << ": the real-window test is skipped";
    const X11LeakPause pause;
    platform::SdlWindowSystem windows;
    platform::DesktopScreenSaver saver;
    Display* other = XOpenDisplay(server.display().c_str());
    ASSERT_NE(other, nullptr);

    struct Case
    {
        int timeout;
        bool enabled;
    };
    for (const Case c : {Case{120, true}, Case{0, false}, Case{7, true}})
    {
        XSetScreenSaver(other, c.timeout, 0, DefaultBlanking, DefaultExposures);
        // Xlib buffers requests. Without the sync the server might not have the new setting yet
        // when the saver asks for it.
        XSync(other, False);
        const std::optional<platform::ScreenSaverSettings> settings = saver.settings();
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->timeout_seconds, c.timeout);
        EXPECT_EQ(settings->enabled, c.enabled) << "timeout " << c.timeout;
    }
    EXPECT_TRUE(saver.idle_ms());

    EXPECT_FALSE(saver.running());
    XForceScreenSaver(other, ScreenSaverActive);
    XSync(other, False);
    EXPECT_TRUE(saver.running()) << "started by another client";
    XForceScreenSaver(other, ScreenSaverReset);
    XSync(other, False);
    EXPECT_FALSE(saver.running());
    XCloseDisplay(other);
}

} // namespace
