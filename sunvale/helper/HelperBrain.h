#pragma once

#include "sunvale/helper/HelperTarget.h"
#include "tavok/math/Timer.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace tavok::sunvale
{

class Helper;

// Chooses and holds the helper's job. Whenever there is none or it is done, it weighs gathering,
// watering and fighting by the player's helper skills, draws for each kind in order of weight and
// distance, and takes the first that wins; with no winner the helper wanders, and a starved
// helper walks home. A whistle makes it drop its job and turn to another kind of work.
class HelperBrain
{
public:
    // A job the brain could take: made only when it is chosen.
    struct Candidate
    {
        int kind = helper_target_none;
        float distance = 0.0f;
        std::function<std::unique_ptr<HelperTarget>()> make;
    };
    using Weights = std::array<float, 3>;

    // The skills whose levels weigh each kind, in kind order.
    static constexpr const char* skill_names[3] = {"helper_product", "helper_pour", "helper_attack"};
    // A whistle is answered after this wait, and the kind it interrupted is refused this long.
    static constexpr uint64_t whistle_wait_ms = 750;
    static constexpr uint64_t whistle_exclusion_ms = 10000;

    explicit HelperBrain(Helper* helper);
    ~HelperBrain();
    HelperBrain(const HelperBrain&) = delete;
    HelperBrain& operator=(const HelperBrain&) = delete;

    // The job's step, then a new choice when there is no job or it is done.
    void update(float dt);
    void drop_target() { target_.reset(); }
    // A job given from outside, in place of the current one.
    void set_target(std::unique_ptr<HelperTarget> target) { target_ = std::move(target); }
    // Drops the job, waits, then prefers another kind of work for a while.
    void whistle();

    HelperTarget* target() const { return target_.get(); }
    bool has_path() const { return target_ && !target_->path().empty(); }
    int current_kind() const { return current_kind_; }
    int last_kind() const { return last_kind_; }

    // The weights of the three kinds from the skill levels and the helper's settings.
    Weights weights() const;
    // Higher weight first; equal weights, the nearer first.
    static bool candidate_before(const Weights& weights, const Candidate& a, const Candidate& b);

private:
    void think();
    void collect_candidates(const WayMap::NodeIndex& start, std::array<Candidate, 3>& best) const;
    // The chosen job, or none; draws once per candidate in order.
    std::unique_ptr<HelperTarget> draw(std::vector<Candidate>& candidates, const Weights& weights);
    void decide(std::unique_ptr<HelperTarget> chosen, const WayMap::NodeIndex& start);

    int current_kind_ = helper_target_none;
    int last_kind_ = helper_target_none;
    Timer exclusion_timer_;
    bool whistled_ = false;
    Timer wait_timer_;
    Helper* helper_; // the owner
    std::unique_ptr<HelperTarget> target_;
};

} // namespace tavok::sunvale
