#pragma once

#include "sunvale/field/FindPath.h"
#include "sunvale/motion/FieldDirection.h"
#include "tavok/math/Point2.h"
#include "tavok/math/Vector2.h"

#include <memory>

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::sunvale
{

class Bug;
class PestField;
class Ridge;

// How a pest moves and bites: it picks a planted ridge, walks the grid to a free node beside
// it holding the nodes around its next step, bites the plant with a looping sound, steals a
// product when it is a thief, and wanders right of the first eight columns when idle.
class BugWalker
{
public:
    explicit BugWalker(Bug* bug);
    // At the position, holding the nodes around it at once.
    BugWalker(Bug* bug, const math::Vector2<float>& position);
    // Releases the nodes and stops the attack sound.
    ~BugWalker();
    BugWalker(const BugWalker&) = delete;
    BugWalker& operator=(const BugWalker&) = delete;

    // One step of walking or biting.
    void update(float dt);

    // For pests that come up out of the ground: stands the pest on the free node beside a
    // target facing it; false without a plant that can be bitten and such a node.
    bool place_at_target();
    // A passive walker that arrives does not bite; clearing it bites at once when it stands
    // at its target's plant.
    void set_passive(bool passive);
    void enable_finish_at_path_end() { finish_at_path_end_ = true; }
    void disable_retarget() { retarget_ = false; }
    void disable_wander() { wander_when_idle_ = false; }
    void clear_finished() { finished_ = false; }

    // Holds the nodes around the next step, or around the pest when it stands.
    void reserve();
    void release_reservation();
    void stop_attack_sound();

    const math::Vector2<float>& position() const { return position_; }
    const NodePath& path() const { return path_; }
    bool path_empty() const { return path_.empty(); }
    bool is_attacking() const { return attacking_; }
    bool is_passive() const { return passive_; }
    bool is_finished() const { return finished_; }
    bool has_stolen() const { return stole_; }
    int direction() const { return direction_; }
    Ridge* target() const { return target_.lock().get(); }
    int reservation() const { return reservation_; }
    const math::Vector2<float>& home() const { return home_; }
    bool wanders_when_idle() const { return wander_when_idle_; }
    bool retargets() const { return retarget_; }
    bool finishes_at_path_end() const { return finish_at_path_end_; }

    // Version 4: position, reservation, passive, home, loot taken, stole, wander, retarget,
    // finished, finish at path end. Older versions keep the fields they lack.
    static void write(io::OStream& out, const BugWalker& walker);
    static void read(io::IStream& in, BugWalker& walker);

private:
    PestField* field() const;
    void choose_target();
    bool should_retarget() const;
    void wander();
    // The bite of one step; the step ends after it.
    void attack(float dt);
    void walk(float dt);
    // Sets the path to a free node beside the ridge; false when none can be reached.
    bool find_place_beside(const Ridge& ridge, const WayMap::NodeIndex& start);
    WayMap::NodeIndex node_of(const math::Vector2<float>& point) const;
    void face(const WayMap::NodeIndex& from, const WayMap::NodeIndex& to);

    Bug* bug_; // the owner
    math::Vector2<float> position_{0.0f, 0.0f};
    math::Point2<int> target_position_{0, 0};
    NodePath path_;
    int reservation_ = -1;
    bool attacking_ = false;
    bool passive_ = false;
    bool finished_ = false;
    int direction_ = FieldDirection::up;
    // The farm owns its ridges; a ridge taken away drops the target.
    std::weak_ptr<Ridge> target_;
    int attack_sound_ = -1;
    bool wander_when_idle_ = true;
    bool retarget_ = true;
    bool finish_at_path_end_ = false;
    bool loot_taken_ = false;
    bool stole_ = false;
    math::Vector2<float> home_{0.0f, 0.0f};
};

} // namespace tavok::sunvale
