/*
 * Gives the farm screen tests an app with a small skin, its texts and manifest, and a game
 * session. The constructor sets up fonts and a first session, which is enough for screens that
 * need no game. A test that needs one calls start_game, which creates a profile and puts a new
 * session in place of the first.
 */
#pragma once

#include "../shell/SkinnedAppFixture.h"
#include "lumo/screens/BasicScreen.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/profiles/User.h"
#include "sunvale/profiles/UserManager.h"
#include "sunvale/saves/SavedGames.h"
#include "tavok/properties/Properties.h"
#include "tavok/properties/Property.h"

#include <memory>
#include <string>

namespace tavok::sunvale::farmscreens_test
{

// The tests' expected coordinates come from these numbers, so a change here has to be carried over
// to them.
inline const char* const screens_skin_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <below dimensions="800,600"/>
  <pause_screen dimensions="800,600"><text position="400,300" dimensions="300,40"/></pause_screen>
  <continue_day_screen position="200,200" dimensions="400,200"><cancel position="150,150"/></continue_day_screen>
</root>
)";

// The day's number takes the place of %day%, as in "Day 1 is over."
inline const char* const screens_texts_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <pause text="Paused"/>
  <continue_day text="Day %day% is over."/>
  <button><cancel_day label="Go on"/></button>
</root>
)";

// The ids match the three screen nodes of the skin above.
inline const char* const screens_manifest_xml = R"(<ResourceManifest>
  <Resources id="root/below"/><Resources id="root/pause_screen"/><Resources id="root/continue_day_screen"/>
</ResourceManifest>)";

// The game's application on fakes with a skin of the farm's modal screens, and a session with a
// profile of its own.
class ScreenFixture : public skin_test::SkinnedAppFixture
{
protected:
    ScreenFixture()
        : SkinnedAppFixture("farmscreens", {screens_skin_xml, screens_texts_xml, screens_manifest_xml})
    {
        skin_test::FontShelf::add(resources(), "box");
        skin_test::FontShelf::add(resources(), "root/button/normal/font");
        // The button's font property refers to the "box" font by name, so the name has to match
        // the one added above.
        put("root/button/normal", "normal_font", "box");
        session = std::make_unique<GameSession>(&app);
    }

    // A new game of a new profile, running in the session.
    Game* start_game()
    {
        items_document()->set_attribute("weapons/simple_sword", "attack", L"1");
        {
            // The block ends this manager before the new session is built, so the session is made
            // when the profile already exists.
            UserManager users(ProfilePaths::current());
            users.create_user("Ann");
        }
        // Replaces the constructor's session: a pointer or reference to the old one is no longer
        // valid after this line.
        session = std::make_unique<GameSession>(&app);
        session->start(session->users().load_user("Ann"));
        session->saved_games()->new_game("adventure");
        return session->game();
    }

    void right_click(int x, int y)
    {
        using namespace platform::msg;
        const int32_t point = skin_test::point(x, y);
        // The pointer is moved to the spot first, so the press and the release find it already
        // there.
        app.screen_system().input(WM_MOUSEMOVE, 0, point);
        app.screen_system().input(WM_RBUTTONDOWN, 0, point);
        app.screen_system().input(WM_RBUTTONUP, 0, point);
    }
};

} // namespace tavok::sunvale::farmscreens_test
