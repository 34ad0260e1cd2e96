/*
 * Pushes made-up SDL events into the window system and checks the Windows-style messages that
 * poll_message hands back. Most tests share a fixture that opens a small window and empties the
 * queue, so each can count exactly what its own events produced. The full-screen tests instead
 * draw an 800 x 600 picture through the DirectDraw layer and read pixels back from the SDL window.
 * Clipboard, timers, text caret and key mapping are checked beside them.
 */
#include "platform/window/SdlWindowSystem.h"

#include "platform/ddraw/DirectDraw.h"
#include "platform/ddraw/FlipChain.h"
#include "platform/system/Clock.h"
#include "platform/window/MessageIds.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using namespace platform::msg;
using platform::Message;

class SdlWindowSystemTest : public testing::Test
{
protected:
    void SetUp() override
    {
        window = system.create_window(platform::WindowDesc{"test", 10, 10, 320, 240, false, false, false});
        ASSERT_NE(window, 0u);
        // Opening a window may queue messages of its own. They are thrown away so that the counts
        // in the tests start from zero.
        drain();
    }

    void drain()
    {
        Message m;
        while (system.poll_message(m))
        {
        }
    }

    // Polls until nothing is left and returns the messages in the order they came, so an empty
    // result means the events produced nothing.
    std::vector<Message> pump()
    {
        std::vector<Message> out;
        Message m;
        while (system.poll_message(m))
            out.push_back(m);
        return out;
    }

    void push_key(Uint32 type, SDL_Keycode sym, SDL_Scancode scan, Uint16 mod)
    {
        SDL_Event e{};
        e.type = type;
        // The window handle doubles as SDL's window ID here. An event with another ID would not be
        // matched to this window.
        e.key.windowID = window;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = scan;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }

    platform::SdlWindowSystem system;
    platform::WindowHandle window = 0;
};

TEST_F(SdlWindowSystemTest, KeysBecomeVirtualKeyMessagesWithTheirCharacters)
{
    struct Case
    {
        SDL_Keycode sym;
        SDL_Scancode scan;
        Uint16 mod;
        std::vector<std::pair<uint32_t, uint32_t>> expected; // message, wparam
    };
    // A plain letter gives no WM_CHAR, since its text arrives as a separate SDL text event. Return
    // brings its own character, 13, and Ctrl+C brings 3, the letter's place in the alphabet. Alt
    // turns both messages into their WM_SYS forms.
    const Case cases[] = {
        {SDLK_a, SDL_SCANCODE_A, KMOD_NONE, {{WM_KEYDOWN, 'A'}}},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, {{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, 13}}},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, {{WM_SYSKEYDOWN, VK_RETURN}, {WM_SYSCHAR, 13}}},
        {SDLK_r, SDL_SCANCODE_R, KMOD_LALT, {{WM_SYSKEYDOWN, 'R'}, {WM_SYSCHAR, 'r'}}},
        {SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL, {{WM_KEYDOWN, 'C'}, {WM_CHAR, 3}}},
        {SDLK_F4, SDL_SCANCODE_F4, KMOD_NONE, {{WM_KEYDOWN, VK_F4}}},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, {{WM_KEYDOWN, VK_LEFT}}},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_NONE, {{WM_KEYDOWN, VK_SHIFT}}},
    };
    for (const Case& c : cases)
    {
        push_key(SDL_KEYDOWN, c.sym, c.scan, c.mod);
        const auto got = pump();
        ASSERT_EQ(got.size(), c.expected.size()) << "key " << c.sym;
        for (size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_EQ(got[i].window, window);
            EXPECT_EQ(got[i].message, c.expected[i].first) << "key " << c.sym << " message " << i;
            EXPECT_EQ(got[i].wparam, c.expected[i].second) << "key " << c.sym << " message " << i;
        }
    }
    push_key(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A, KMOD_NONE);
    const auto up = pump();
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].message, WM_KEYUP);
    // The transition bit is bit 31, the sign bit of the 32-bit lparam, so a release reads as
    // negative.
    EXPECT_LT(up[0].lparam, 0) << "a release has the transition bit set";
}

TEST_F(SdlWindowSystemTest, TextInputBecomesUtf16Characters)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window;
    // The second character is U+1F33B: 0xF33B is left after taking off 0x10000, which splits into
    // D800 + 0x3C and DC00 + 0x33B. With é that makes three messages from two characters.
    SDL_strlcpy(e.text.text, "\xC3\xA9\xF0\x9F\x8C\xBB", sizeof e.text.text); // é, sunflower
    SDL_PushEvent(&e);
    const auto got = pump();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].wparam, 0xE9u);
    EXPECT_EQ(got[1].wparam, 0xD83Cu);
    EXPECT_EQ(got[2].wparam, 0xDF3Bu);
    for (const Message& m : got)
        EXPECT_EQ(m.message, WM_CHAR);
}

TEST_F(SdlWindowSystemTest, MouseEventsCarryPackedCoordinates)
{
    struct Case
    {
        Uint32 type;
        Uint8 button;
        Uint8 clicks;
        uint32_t expected;
    };
    // Only a click count of 2 makes a double click; the third click of a quick series is a plain
    // press again.
    const Case cases[] = {
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, WM_LBUTTONDOWN},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, WM_LBUTTONDBLCLK},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, WM_LBUTTONDOWN},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, WM_LBUTTONUP},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, WM_RBUTTONDBLCLK},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, WM_RBUTTONUP},
        {SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, WM_MBUTTONDOWN},
        {SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, WM_MBUTTONUP},
    };
    for (const Case& c : cases)
    {
        SDL_Event e{};
        e.type = c.type;
        e.button.windowID = window;
        e.button.button = c.button;
        e.button.clicks = c.clicks;
        e.button.x = 300;
        // A negative y stands for a point above the window's client area, which can happen while a
        // drag continues outside. The value must survive packing with its sign.
        e.button.y = -2;
        SDL_PushEvent(&e);
        const auto got = pump();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].message, c.expected);
        EXPECT_EQ(static_cast<int16_t>(got[0].lparam & 0xFFFF), 300);
        EXPECT_EQ(got[0].lparam >> 16, -2) << "y is signed in the high word";
    }

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = window;
    wheel.wheel.y = -1;
    SDL_PushEvent(&wheel);
    const auto got = pump();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_MOUSEWHEEL);
    // One wheel step towards the user is -1 in SDL and -120 in the high word of wparam.
    EXPECT_EQ(static_cast<int16_t>(got[0].wparam >> 16), -120);
}

TEST_F(SdlWindowSystemTest, WindowEventsAndAltF4CloseRequest)
{
    struct Case
    {
        SDL_WindowEventID event;
        uint32_t message;
        uint32_t wparam;
    };
    const Case cases[] = {
        {SDL_WINDOWEVENT_CLOSE, WM_CLOSE, 0},
        {SDL_WINDOWEVENT_MINIMIZED, WM_SIZE, SIZE_MINIMIZED},
        {SDL_WINDOWEVENT_RESTORED, WM_SIZE, SIZE_RESTORED},
        {SDL_WINDOWEVENT_MAXIMIZED, WM_SIZE, SIZE_MAXIMIZED},
        {SDL_WINDOWEVENT_FOCUS_GAINED, WM_ACTIVATEAPP, 1},
        {SDL_WINDOWEVENT_FOCUS_LOST, WM_ACTIVATEAPP, 0},
    };
    for (const Case& c : cases)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window;
        e.window.event = c.event;
        SDL_PushEvent(&e);
        const auto got = pump();
        ASSERT_EQ(got.size(), 1u) << int(c.event);
        EXPECT_EQ(got[0], (Message{window, c.message, c.wparam, 0}));
    }

    // The default handling posts WM_CLOSE rather than destroying the window, so the program still
    // decides what closing means. Alt+Enter must pass through without any message.
    system.default_procedure(Message{window, WM_SYSKEYDOWN, VK_RETURN, 0});
    EXPECT_TRUE(pump().empty()) << "only Alt+F4 turns into a close request";
    system.default_procedure(Message{window, WM_SYSKEYDOWN, VK_F4, 0});
    const auto got = pump();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (Message{window, WM_CLOSE, 0, 0}));
}

TEST_F(SdlWindowSystemTest, TimersFireByTheClockWithOneMessageWaitingAtMost)
{
    // The fake clock is a local that the window system reads through a global setting, so the real
    // clock is put back before the test ends.
    platform::FakeClock clock(1000);
    platform::set_clock(&clock);
    system.set_timer(window, 100, 10);
    EXPECT_TRUE(pump().empty());
    // With a period of 10 ms, 35 ms covers three periods, yet only one WM_TIMER may come out.
    clock.advance_ms(35);
    Message m;
    ASSERT_TRUE(system.poll_message(m));
    EXPECT_EQ(m, (Message{window, WM_TIMER, 100, 0}));
    EXPECT_FALSE(system.poll_message(m)) << "a late timer does not queue a burst";
    system.kill_timer(window, 100);
    // Ten more periods pass after the timer was killed, and none may produce a message.
    clock.advance_ms(100);
    EXPECT_TRUE(pump().empty());
    platform::set_clock(nullptr);
}

TEST_F(SdlWindowSystemTest, MessageWindowsAndRegisteredMessages)
{
    const platform::WindowHandle hidden = system.create_message_window("InvisWindow");
    EXPECT_NE(hidden, window);
    // A message window takes posted messages but has no SDL window behind it, so callers must
    // expect null here.
    EXPECT_EQ(system.native_window(hidden), nullptr);
    const uint32_t notify = system.register_message("NotifyGame");
    EXPECT_GE(notify, WM_REGISTERED_FIRST);
    // The same name has to yield the same number each time, because separate callers agree on a
    // message by its name alone.
    EXPECT_EQ(system.register_message("NotifyGame"), notify);
    EXPECT_NE(system.register_message("NotifyOther"), notify);
    // Posted before the window goes, so the message is already waiting when destroy_window has to
    // discard it.
    system.post_message(Message{hidden, notify, 0, 0});
    system.destroy_window(hidden);
    EXPECT_TRUE(pump().empty()) << "messages of a destroyed window are dropped";
}

TEST_F(SdlWindowSystemTest, KeyRepeatComesAsTheDesktopGivesIt)
{
    for (int i = 0; i < 3; ++i)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = window;
        e.key.state = SDL_PRESSED;
        e.key.repeat = i > 0;
        e.key.keysym.sym = SDLK_BACKSPACE;
        e.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
        SDL_PushEvent(&e);
    }
    const auto got = pump();
    ASSERT_EQ(got.size(), 6u) << "each repeat is a key message and its character";
    for (size_t i = 0; i < got.size(); i += 2)
    {
        EXPECT_EQ(got[i].message, WM_KEYDOWN);
        // The character carries the same lparam as the key press before it, including the repeat
        // bit.
        EXPECT_EQ(got[i + 1], (Message{window, WM_CHAR, VK_BACK, got[i].lparam}));
        // Messages come in pairs, so i is 0, 2 and 4: the first press has bit 30 clear and the two
        // repeats have it set.
        EXPECT_EQ((got[i].lparam >> 30) & 1, i > 0 ? 1 : 0) << "repeats carry the previous-state bit";
    }
}

TEST_F(SdlWindowSystemTest, ClipboardRoundTripsAnyText)
{
    // The samples cover several scripts, a character outside the 16-bit range, a text of over
    // 100000 bytes ending in a three-byte character, and a CR LF line break that must not be
    // rewritten.
    const std::string texts[] = {
        "plain",
        "Gr\xC3\xBC\xC3\x9F"
        "e \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8C\xBB",
        std::string(100000, 'x') + "\xE2\x82\xAC",
        "two\r\nlines",
    };
    for (const std::string& text : texts)
    {
        ASSERT_TRUE(system.set_clipboard_text(text));
        EXPECT_EQ(system.clipboard_text(), text);
    }
}

TEST_F(SdlWindowSystemTest, TextCaretLeavesTypingOn)
{
    // Placing the caret twice at the same spot must do no harm, as a program may do so on every
    // redraw.
    system.place_text_caret(window, platform::ScreenRect{40, 50, 0, 20});
    system.place_text_caret(window, platform::ScreenRect{40, 50, 0, 20});
    system.end_text_caret();
    EXPECT_TRUE(SDL_IsTextInputActive()) << "ending the caret drops the composition only";
    // The active flag alone does not prove that typing works, so a text event is sent through to
    // its WM_CHAR as well.
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window;
    SDL_strlcpy(e.text.text, "a", sizeof e.text.text);
    SDL_PushEvent(&e);
    const auto got = pump();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].wparam, static_cast<uint32_t>('a'));
}

// A picture of 800 x 600 shown in full screen on the surface road over a desktop of a given size.
class FullScreenPicture
{
public:
    // paint gives the colour of each pixel of the picture.
    void show(int width, int height, const std::function<uint32_t(uint32_t x, uint32_t y)>& paint)
    {
        using namespace platform::ddraw;
        window = system.create_window(platform::WindowDesc{"full", 0, 0, width, height, false, false, false});
        ASSERT_NE(window, 0u);
        ASSERT_EQ(system.display_library()->create_ex(dd_), DD_OK);
        // A fatal assertion leaves only the function it stands in. This wrapper makes show stop
        // too when opening the chain fails, before the surfaces are used.
        ASSERT_NO_FATAL_FAILURE(
            open_flip_chain(*dd_, system.native_window(window), 800, 600, primary_, back_));
        SurfaceDesc locked;
        ASSERT_EQ(back_->lock(nullptr, locked, DDLOCK_WAIT), DD_OK);
        for (uint32_t y = 0; y < locked.height; ++y)
        {
            // The pitch counts bytes and may be larger than the width times 4, so the row is found
            // in bytes before the cast to 32-bit pixels.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.surface) + y * locked.pitch);
            for (uint32_t x = 0; x < locked.width; ++x)
                row[x] = paint(x, y);
        }
        back_->unlock(nullptr);
        // The picture is drawn on the back surface and reaches the window only with this flip, so
        // the window's pixels are fetched after it.
        ASSERT_EQ(primary_->flip(nullptr, DDFLIP_WAIT), DD_OK);
        // SDL owns this surface and frees it along with the window, so it is never freed here and
        // must not be read after the window is destroyed.
        shown_ = SDL_GetWindowSurface(static_cast<SDL_Window*>(system.native_window(window)));
        ASSERT_NE(shown_, nullptr) << SDL_GetError();
    }

    // The display goes back to normal mode while its window still exists, then the surfaces, the
    // DirectDraw object and lastly the window are released. The checks on dd_ and window matter
    // because show may have stopped halfway.
    ~FullScreenPicture()
    {
        if (dd_)
            dd_->set_cooperative_level(system.native_window(window), platform::ddraw::DDSCL_NORMAL);
        primary_.reset();
        back_.reset();
        dd_.reset();
        if (window)
            system.destroy_window(window);
    }

    // The colour the window shows at a point of the desktop.
    uint32_t at(int x, int y) const
    {
        Uint8 r = 0, g = 0, b = 0;
        Uint32 v = 0;
        // Assumes 4 bytes per pixel in the window's surface. The copy avoids reading through a
        // cast pointer.
        std::memcpy(&v, static_cast<Uint8*>(shown_->pixels) + y * shown_->pitch + x * 4, 4);
        // The window may store its channels in another order, so the pixel is converted by its own
        // format before it is packed as 0xRRGGBB.
        SDL_GetRGB(v, shown_->format, &r, &g, &b);
        return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
    }

    platform::SdlWindowSystem system;
    platform::WindowHandle window = 0;

private:
    std::shared_ptr<platform::ddraw::DirectDraw> dd_;
    std::shared_ptr<platform::ddraw::Surface> primary_, back_;
    SDL_Surface* shown_ = nullptr;
};

// The full-screen surface road on a 16:9 desktop: the 800 x 600 picture is letterboxed over the
// window (1280 x 720: scaled by 1.2 to 960 x 720 from x = 160), and mouse events come in the
// picture's coordinates.
TEST(SdlWindowSystemFullScreen, PictureIsLetterboxedAndMouseEventsMapToIt)
{
    FullScreenPicture shown;
    ASSERT_NO_FATAL_FAILURE(shown.show(1280, 720, [](uint32_t, uint32_t) { return 0x00C08040u; }));
    EXPECT_EQ(shown.at(100, 360), 0u) << "the bars are black";
    EXPECT_EQ(shown.at(1200, 360), 0u);
    // The picture covers x from 160 up to 1120, so this point and the next lie just inside
    // opposite corners, while x = 100 and x = 1200 fall in the bars.
    EXPECT_EQ(shown.at(165, 5), 0xC08040u);
    EXPECT_EQ(shown.at(1115, 715), 0xC08040u);

    // Opening the full-screen window may have queued messages, which would spoil the count of two
    // below.
    Message m;
    while (shown.system.poll_message(m))
    {
    }
    struct Case
    {
        int x, y;
        int picture_x, picture_y;
    };
    // Window x = 1119 maps to (1119 - 160) / 1.2, about 799. A point in the left bar, x = 40, maps
    // to -100: it is reported outside the picture, not clamped to its edge.
    const Case cases[] = {{640, 360, 400, 300}, {160, 0, 0, 0}, {1119, 719, 799, 599}, {40, 360, -100, 300}};
    for (const Case& c : cases)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.windowID = shown.window;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.clicks = 1;
        e.button.x = c.x;
        e.button.y = c.y;
        SDL_PushEvent(&e);
        // The button and motion fields share storage in SDL_Event, so the event is cleared before
        // it is used as the other kind.
        e = SDL_Event{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = shown.window;
        e.motion.x = c.x;
        e.motion.y = c.y;
        SDL_PushEvent(&e);
        std::vector<Message> got;
        while (shown.system.poll_message(m))
            got.push_back(m);
        ASSERT_EQ(got.size(), 2u);
        for (const Message& g : got)
        {
            // SDL's scaling may round a pixel either way.
            EXPECT_NEAR(static_cast<int16_t>(g.lparam & 0xFFFF), c.picture_x, 1) << c.x << "," << c.y;
            EXPECT_NEAR(static_cast<int16_t>(g.lparam >> 16), c.picture_y, 1) << c.x << "," << c.y;
        }
    }
}

// Whatever the desktop, the full-screen picture is shown whole: a band at each of its four edges
// shows inside the window, and the bars beside it stay black. What the game keeps inside its
// 800 x 600 picture is therefore never cut in full screen.
TEST(SdlWindowSystemFullScreen, EveryDesktopShowsThePictureToItsEdges)
{
    // The sizes give scales of 1.28, 1.5 and 1.8. The first has the picture's own 4:3 shape and no
    // bars; the others leave bars 120 and 240 pixels wide on each side.
    const struct
    {
        int width, height;
    } desktops[] = {{1024, 768}, {1440, 900}, {1920, 1080}};
    constexpr uint32_t inside = 0x00C08040u;
    constexpr uint32_t edge = 0x0040C080u;
    // Each band is sampled at its middle, 2 picture pixels from the edge, so rounding in the
    // scaling cannot move the sample into the other colour.
    constexpr uint32_t band = 4;
    for (const auto& desktop : desktops)
    {
        SCOPED_TRACE(std::to_string(desktop.width) + " x " + std::to_string(desktop.height));
        FullScreenPicture shown;
        ASSERT_NO_FATAL_FAILURE(shown.show(desktop.width, desktop.height,
                                           [](uint32_t x, uint32_t y)
                                           {
                                               const bool at_edge =
                                                   x < band || x >= 800 - band || y < band || y >= 600 - band;
                                               return at_edge ? edge : inside;
                                           }));
        // The picture scaled to fit, centred.
        const double scale = std::min(desktop.width / 800.0, desktop.height / 600.0);
        const double left = (desktop.width - 800 * scale) / 2;
        const double top = (desktop.height - 600 * scale) / 2;
        // Turns a point of the picture into a point of the desktop. On 1440 x 900, picture x = 2
        // lands on 120 + 2 * 1.5 = 123.
        const auto on_screen = [&](double x, double y)
        { return shown.at(int(left + x * scale), int(top + y * scale)); };
        EXPECT_EQ(on_screen(band / 2.0, 300), edge) << "the left edge";
        EXPECT_EQ(on_screen(800 - band / 2.0, 300), edge) << "the right edge";
        EXPECT_EQ(on_screen(400, band / 2.0), edge) << "the top edge";
        EXPECT_EQ(on_screen(400, 600 - band / 2.0), edge) << "the bottom edge";
        EXPECT_EQ(on_screen(400, 300), inside);
        // Without a bar of at least 2 pixels there is nothing to sample, as on the 4:3 desktop.
        // Otherwise the middle of each bar is read.
        if (left >= 2)
        {
            EXPECT_EQ(shown.at(int(left / 2), desktop.height / 2), 0u) << "the bars are black";
            EXPECT_EQ(shown.at(int(desktop.width - left / 2), desktop.height / 2), 0u);
        }
    }
}

// Letters and digits map to their upper-case ASCII codes, while a keypad digit keeps a code apart
// from the same digit in the main row. A key with no counterpart gives 0.
TEST(VirtualKeys, FromSdlKeys)
{
    EXPECT_EQ(platform::virtual_key_from_sdl(SDLK_z, SDL_SCANCODE_Z), 'Z');
    EXPECT_EQ(platform::virtual_key_from_sdl(SDLK_7, SDL_SCANCODE_7), '7');
    EXPECT_EQ(platform::virtual_key_from_sdl(SDLK_F12, SDL_SCANCODE_F12), VK_F12);
    EXPECT_EQ(platform::virtual_key_from_sdl(SDLK_KP_5, SDL_SCANCODE_KP_5), VK_NUMPAD0 + 5);
    EXPECT_EQ(platform::virtual_key_from_sdl(SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN), 0);
}

} // namespace
