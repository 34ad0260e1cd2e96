#include "platform/XvfbServer.h"

#include <gtest/gtest.h>

// Last: the X headers' macros (None, Bool) clash with names in the others.
#include <X11/Xlib.h>

namespace
{

int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// A test's X server must not reset when its last client leaves: a test that polls the screen with
// short-lived clients (xwininfo) would reset it again and again, and a game that connected during a
// reset was cut off ("x11 not available") and showed its fatal box instead of its window.
TEST(XvfbServer, AClientConnectingAsTheLastOneLeavesIsNotCutOff)
{
    const XvfbServer server;
    ASSERT_TRUE(server.available() || !xvfb_required()) << server.failure();
    if (!server.available())
        GTEST_SKIP() << server.failure();
    const X11LeakPause pause;
    const auto previous = XSetErrorHandler(&IgnoreXError);
    int refused = 0;
    for (int round = 0; round < 200; ++round)
    {
        // The only client leaves, and the next one connects at once.
        if (Display* last = XOpenDisplay(server.display().c_str()))
            XCloseDisplay(last);
        else
            ++refused;
        if (Display* next = XOpenDisplay(server.display().c_str()))
            XCloseDisplay(next);
        else
            ++refused;
    }
    XSetErrorHandler(previous);
    EXPECT_EQ(refused, 0) << "of 400 connections";
}

} // namespace
