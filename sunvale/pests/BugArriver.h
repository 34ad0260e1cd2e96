#pragma once

#include "sunvale/game/GameEventsListener.h"
#include "tavok/math/Point2.h"

#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::lumo
{
class LumoPropertyHolder;
}

namespace tavok::sunvale
{

class Bug;
class Game;
class PestField;
class PlantField;
class Ridge;

// Decides when, where and which pests come onto a farm: one wave of its location's plan per
// day, the wave's groups one after another, their pests one per step at a random free arrival
// point; and a thief for a product that grows, after a random wait. Quests filter the waves by
// key and switch the plan to a variant; the horn calls single pests through it.
class BugArriver : public GameEventsListener
{
public:
    struct Group
    {
        std::vector<std::string> bugs;
        float delay = 1.0f;
        std::shared_ptr<lumo::LumoPropertyHolder> holder;
    };
    struct Wave
    {
        std::vector<std::shared_ptr<Group>> groups;
        std::string key;
        std::shared_ptr<lumo::LumoPropertyHolder> holder;
    };
    struct ThiefKind
    {
        std::string bug_name;
        std::string product_name;
        int min_arrive_time = 5;
        int max_arrive_time = 10;
        std::shared_ptr<lumo::LumoPropertyHolder> holder;
    };
    struct Thief
    {
        // The ridge of the farm the product grew on, which may be another farm: the ridge is
        // checked against that farm's ridges before use.
        const PlantField* field;
        Ridge* ridge;
        std::string bug_name;
        std::string product_name;
        float timer;
    };

    // Listens to the game's bus (when the farm has a game).
    explicit BugArriver(PestField* field);
    ~BugArriver() override;
    BugArriver(const BugArriver&) = delete;
    BugArriver& operator=(const BugArriver&) = delete;

    // Reads the plan of the current variant: waves, arrival points and thieves.
    void load();
    // Reads the waves and the loop point of the current variant again.
    void reload();
    void set_variant(const std::string& name);
    const std::string& variant() const { return variant_; }
    void set_wave_key(const std::string& key) { wave_key_ = key; }
    const std::string& wave_key() const { return wave_key_; }

    // Queues the next wave that carries the key filter; the farm calls it as it closes a day.
    void next_wave();
    void previous_wave();
    // The front group loses its remaining wait.
    void on_prepare_day();
    // One step: thieves, then the queued groups, at most one pest.
    void update(float dt);
    void on_update(float dt) override { update(dt); }
    void on_product_appeared(Vegetation* vegetation, Product* product) override;

    // A pest of the entry at a free arrival point; none without one.
    std::shared_ptr<Bug> call_bug(const std::string& name);
    std::shared_ptr<Bug> spawn_bug(const std::string& entry, const math::Point2<int>& position);
    bool find_arrival_point(math::Point2<int>& point) const;
    math::Point2<int> random_arrival_point() const;
    void update_stealers(float dt);

    // The kinds of the entries of the waves with the current key (for preloading pictures).
    std::set<std::string> bug_names_of_key() const;

    int wave_index() const { return index_; }
    int current_wave() const { return current_; }
    int groups_done() const { return groups_done_; }
    int next_group_delay() const;
    int wave_loop() const { return wave_loop_; }
    const std::vector<math::Point2<int>>& positions() const { return positions_; }
    const std::vector<std::shared_ptr<Wave>>& waves() const { return waves_; }
    const std::list<Group>& queue() const { return queue_; }
    const std::string& playing_key() const { return playing_key_; }
    const std::vector<std::shared_ptr<ThiefKind>>& thief_kinds() const { return thief_kinds_; }
    const std::list<Thief>& thieves() const { return thieves_; }

    // Version 3; reading reloads the plan first and takes versions 0 to 3.
    static void write(io::OStream& out, const BugArriver& arriver);
    static void read(io::IStream& in, BugArriver& arriver);

private:
    std::string plan_path() const;
    void bind_plan();
    void build_waves(int count);
    void build_thief_kinds(int count);
    bool carries_key(const std::string& key) const;
    int loop_start() const;
    static bool field_has_ridge(const PlantField& field, const Ridge* ridge);
    int difficulty() const;

    PestField* field_; // the owner
    Game* game_;       // whose bus it listens to
    std::vector<math::Point2<int>> positions_;
    std::vector<std::shared_ptr<Wave>> waves_;
    std::string playing_key_;
    std::list<Group> queue_;
    int index_ = 0;
    int current_ = 0;
    int groups_done_ = 0;
    int wave_loop_ = 0;
    int waves_count_ = 0;
    std::string wave_key_;
    std::string variant_;
    std::shared_ptr<lumo::LumoPropertyHolder> plan_holder_;
    std::shared_ptr<lumo::LumoPropertyHolder> positions_holder_;
    std::shared_ptr<lumo::LumoPropertyHolder> thieves_holder_;
    std::vector<std::shared_ptr<ThiefKind>> thief_kinds_;
    std::list<Thief> thieves_;
};

// The kind of a wave entry: the difficulty prefix and everything from the first marker on go.
void strip_bug_entry(std::string& entry);
// Hardcore plays every entry; an easier difficulty skips those of a harder one ("hardcore-").
bool entry_allowed(const std::string& entry, int difficulty);
// The text after the last "*", or the whole entry.
std::string creation_name(const std::string& entry);
// Cuts the text at its first "!": whether it had one.
bool take_keeps_moving_marker(std::string& entry);
// What is wrong with a wave entry, for the log; empty for a sound one. A faulty entry still plays
// as far as it can (its pest may simply not come).
std::string bug_entry_fault(const std::string& entry);

} // namespace tavok::sunvale
