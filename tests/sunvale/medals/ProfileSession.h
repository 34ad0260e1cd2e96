/*
 * Gives a medal test a started session for the user "Ann", whose profile files lie in a folder
 * named after the running test. The constructor empties the folder, builds the session over it and
 * creates the user; the destructor drops the session first and the folder after it. Tests reach a
 * medal by its type through the session's current user.
 */
#pragma once

#include "sunvale/medals/Medal.h"
#include "sunvale/profiles/User.h"
#include "sunvale/profiles/UserManager.h"
#include "sunvale/session/GameScreens.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/settings/FileLocations.h"
#include "tavok/screens/Screen.h"
#include "tavok/screens/ScreenSystem.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace tavok::sunvale::medaltest
{

// A session that opens no screens.
struct NoScreens : GameScreens
{
    std::unique_ptr<screens::Screen> new_or_continue(GameSession&, NewOrContinueCallback) override
    {
        return {};
    }
    std::unique_ptr<screens::Screen> select_difficulty(GameSession&, DoneCallback) override { return {}; }
    std::unique_ptr<screens::Screen> global_map(GameSession&) override { return {}; }
    std::unique_ptr<screens::Screen> saved_message(GameSession&) override { return {}; }
};

// A player with a fresh profile in a folder of the test's own, removed again at the end: the
// medals a game counts are the profile's.
class ProfileSession
{
public:
    explicit ProfileSession(const std::string& prefix)
    {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        // With the prefix "medals_" a test named Counts gets the folder medals_Counts, so tests of
        // different names don't share files. It needs a running test, since the name comes from
        // there.
        root = std::filesystem::path(testing::TempDir()) / (prefix + std::string(test->name()));
        // A run that was cut short leaves its folder behind, and its profiles would still be there
        // for this one.
        std::filesystem::remove_all(root);
        session = std::make_unique<GameSession>(
            nullptr, stack, ProfilePaths((root / "new").string(), (root / "old").string()),
            std::make_unique<NoScreens>());
        session->start(session->users().create_user("Ann"));
    }
    ~ProfileSession()
    {
        // As a member the session would otherwise be destroyed after this body, when its folder is
        // already gone.
        session.reset();
        std::filesystem::remove_all(root);
    }

    template <class Kind> Kind& medal()
    {
        // The medal must be in the user's list, as the result is dereferenced unchecked; one of
        // another type throws std::bad_cast.
        return dynamic_cast<Kind&>(*find_medal(session->user()->medals(), Kind::key()));
    }

    std::filesystem::path root;
    screens::ScreenSystem stack;
    std::unique_ptr<GameSession> session;
};

} // namespace tavok::sunvale::medaltest
