/*
 * Drives the event bus with recording listeners and a sound callback that stores names in place of
 * playing them. The recorders write into one shared journal, so its order shows who heard what and
 * when. The cases cover registration order, listeners that change the list in the middle of a
 * dispatch, and the sound that belongs to each event.
 */
#include "sunvale/game/GameEvents.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavok::sunvale
{
namespace
{

// Writes each event it hears into a shared journal; may run an action on the next update.
class Recorder : public GameEventsListener
{
public:
    // The journal is kept by reference and must outlive the recorder.
    Recorder(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal)
    {
    }

    void on_update(float) override
    {
        // Written before the action runs, so the journal holds this entry even when the action
        // takes the recorder off the bus.
        journal_.push_back(name_ + ":update");
        if (action)
        {
            // The action is taken out and the member emptied before the call: it runs once, and it
            // may set a new action for the next update without that being wiped afterwards. The
            // explicit clearing is needed because a moved-from std::function has an unspecified
            // content.
            auto run = std::move(action);
            action = {};
            run();
        }
    }
    void on_goods_sold(int income) override { journal_.push_back(name_ + ":sold " + std::to_string(income)); }
    void on_day_end() override { journal_.push_back(name_ + ":day_end"); }

    std::function<void()> action;

private:
    std::string name_;
    std::vector<std::string>& journal_;
};

// The two vectors come first because the sound callback and the recorders refer to them; members
// are built in declaration order and destroyed in reverse.
class Bus : public testing::Test
{
protected:
    std::vector<std::string> sounds;
    std::vector<std::string> journal;
    GameEvents events{[this](const std::string& name) { sounds.push_back(name); }};
    Recorder a{"a", journal};
    Recorder b{"b", journal};
    Recorder c{"c", journal};
};

TEST_F(Bus, ListenersHearEventsInRegistrationOrderAndOnlyOnce)
{
    events.add_listener(&a);
    events.add_listener(&b);
    events.add_listener(&a); // moves a to the end, still once
    events.goods_sold(40);
    // Adding a again did not double it but put it behind b, so b is told first.
    EXPECT_EQ(journal, (std::vector<std::string>{"b:sold 40", "a:sold 40"}));

    events.remove_listener(&c); // never registered: nothing changes
    events.remove_listener(&b);
    journal.clear();
    events.goods_sold(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:sold 1"}));
}

TEST_F(Bus, ADispatchWalksASnapshotOfTheList)
{
    events.add_listener(&a);
    events.add_listener(&b);
    // a registers c and removes b while the update runs: c waits for the next event, b is not
    // called any more (it may be gone).
    a.action = [&]
    {
        events.add_listener(&c);
        events.remove_listener(&b);
    };
    events.update(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:update"}));
    journal.clear();
    // The action of a was used up by the first update, so the list stays a, c and both are told.
    events.update(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:update", "c:update"}));

    // A listener that removes itself while it is told.
    journal.clear();
    // The first update still reaches c, which then leaves; the second reaches a alone. That gives
    // three entries for two updates.
    c.action = [&] { events.remove_listener(&c); };
    events.update(0.1f);
    events.update(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:update", "c:update", "a:update"}));
}

TEST_F(Bus, EventsWithASoundPlayItOnceBeforeTheListeners)
{
    events.add_listener(&a);
    events.day_end();
    EXPECT_EQ(sounds, (std::vector<std::string>{"data/sounds/day_end"}));

    events.remove_listener(&a);
    sounds.clear();
    events.day_end(); // no listeners: the sound still plays
    EXPECT_EQ(sounds, (std::vector<std::string>{"data/sounds/day_end"}));

    // Every event and its sound ("" for a silent one).
    const std::vector<std::pair<std::function<void()>, std::string>> table = {
        {[&] { events.update(0.0f); }, ""},
        {[&] { events.bug_hit(nullptr, 1.0f); }, "data/sounds/bug_hit"},
        {[&] { events.bug_killed(nullptr); }, "data/sounds/bug_die"},
        {[&] { events.product_appeared(nullptr, nullptr); }, "data/sounds/product_appear"},
        {[&] { events.product_gathered(nullptr, nullptr); }, "data/sounds/product_harvest"},
        {[&] { events.quest_item_gathered(nullptr, nullptr); }, ""},
        {[&] { events.dropped_item_gathered(nullptr, nullptr); }, ""},
        {[&] { events.vegetation_attacked(nullptr, 1.0f); }, ""},
        {[&] { events.vegetation_destroyed(nullptr); }, "data/sounds/vegetation_die"},
        {[&] { events.vegetation_died(nullptr); }, "data/sounds/vegetation_die"},
        {[&] { events.vegetation_hungry(nullptr); }, "data/sounds/vegetation_hunger"},
        {[&] { events.helper_hungry(nullptr); }, "data/sounds/vegetation_hunger"},
        {[&] { events.vegetation_poured(nullptr, true); }, ""},
        {[&] { events.helper_starved(nullptr); }, ""},
        {[&] { events.fast_pour(); }, ""},
        {[&] { events.fast_gather(); }, ""},
        {[&] { events.next_day(); }, ""},
        {[&] { events.day_end(); }, "data/sounds/day_end"},
        {[&] { events.init(); }, ""},
        {[&] { events.combo_hit(nullptr, 3, 2.0f); }, ""},
        {[&] { events.no_room(nullptr, nullptr); }, "data/sounds/no_room"},
        {[&] { events.no_water_for_vegetation(nullptr); }, "data/sounds/no_water"},
        {[&] { events.no_water_for_helper(nullptr); }, "data/sounds/no_water"},
        {[&] { events.owl_activated(nullptr, nullptr); }, ""},
        {[&] { events.bouquet_submitted(nullptr); }, ""},
        {[&] { events.goods_sold(5); }, ""},
        {[&] { events.well_used(3, nullptr); }, ""},
    };
    for (size_t i = 0; i < table.size(); ++i)
    {
        // Emptied on each turn, so that the sound of one event is not counted for the next.
        sounds.clear();
        // No listener is registered by now: a was removed above, b and c were not added in this
        // case. The null arguments therefore reach no recorder.
        table[i].first();
        // The whole list is compared, so an event that announces its sound twice fails just like
        // one that stays silent.
        const std::vector<std::string> want =
            table[i].second.empty() ? std::vector<std::string>{} : std::vector<std::string>{table[i].second};
        EXPECT_EQ(sounds, want) << "event " << i;
    }
}

} // namespace
} // namespace tavok::sunvale
