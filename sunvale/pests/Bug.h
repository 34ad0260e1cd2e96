#pragma once

#include "sunvale/farm/FarmPest.h"
#include "sunvale/field/FindPath.h"
#include "sunvale/pests/BugParams.h"
#include "sunvale/pests/BugWalker.h"
#include "tavok/math/Point2.h"
#include "tavok/math/Vector2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Zest
{
class Image;
}

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::lumo
{
class AnimationSpot;
class LumoPropertyHolder;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class PestField;

// A pest on the farm field: it arrives, walks to a plant and bites it (its walker), may steal a
// product, takes the player's hits, turns into another kind when killed if it has one, and
// drops its items and prizes when it dies. Its kind's settings live in "root/bugs/" + kind.
class Bug final : public FarmPest
{
public:
    using Spots = std::vector<std::shared_ptr<lumo::AnimationSpot>>;

    // An empty pest for a saved record.
    explicit Bug(PestField* field);
    // At the position, holding its grid nodes at once; init sets it up as its kind.
    Bug(const std::string& name, const math::Vector2<float>& position, PestField* field);
    ~Bug() override;
    Bug(const Bug&) = delete;
    Bug& operator=(const Bug&) = delete;

    // set_kind (its own name), then its animations. Throws when a skin picture is missing.
    void init();
    // Becomes the kind (also on reincarnation): parameters, items and thefts cleared, the kind's
    // settings read, full life.
    void set_kind(const std::string& name);
    // Reads the kind's settings through the bug's holder.
    void load();
    // Multiplies the kind's settings by a wave entry's parameters.
    void apply_params(const BugParams& params);
    void load_animations();
    void set_stolen_product(const std::string& product);
    void set_keeps_moving(bool keeps_moving) { keeps_moving_ = keeps_moving; }
    void set_speed_k(float speed_k) { speed_k_ = speed_k; }
    void set_prize_k(float prize_k) { prize_k_ = prize_k; }

    // One step of the pest; the farm calls it for every pest that is neither dead nor gone.
    void calculate(float dt) override;
    bool is_dead() const override;
    bool has_left() const override { return has_left_; }

    // The player's hit: damage times the combo's multiplier; the bus hears of the damage.
    void hit(float damage, float multiplier) override;
    // A new spot of the target mark inside the click square.
    void show_new_target() override;
    void hide_target() override { target_shown_ = false; }
    bool is_target_shown() const override { return target_shown_; }
    const math::Point2<int>& target_offset() const override { return target_offset_; }
    // The pest's tutorial hint ("bug_" + its level) on the farm's screen.
    void queue_hint() override;

    int draw_order() const override;
    // The farm steps pests through calculate.
    void update(float) override {}
    void draw(Zest::Graphics* graphics) override;

    Bug* as_bug() override { return this; }
    const std::string& name() const override { return name_; }
    PestField* field() const { return field_; }
    const BugParams& params() const { return params_; }
    int speed() const { return speed_; }
    int current_speed() const { return current_speed_; }
    int attack() const { return attack_; }
    int obst_radius() const { return obst_radius_; }
    int click_radius() const override { return click_radius_; }
    int exp() const override { return exp_; }
    float life() const { return life_; }
    float max_life() const { return max_life_; }
    float prize_k() const { return prize_k_; }
    float speed_k() const { return speed_k_; }
    bool keeps_moving() const { return keeps_moving_; }
    bool is_stunned() const { return stunned_; }
    const std::string& reincorn() const { return reincorn_; }
    const std::vector<std::string>& items() const { return items_; }
    const std::string& stolen_product() const { return stolen_product_; }
    BugWalker& walker() { return walker_; }
    const BugWalker& walker() const { return walker_; }
    const NodePath& path() const { return walker_.path(); }
    const math::Vector2<float>& position() const override { return walker_.position(); }
    bool is_leaving() const override { return walker_.is_finished(); }
    void release_cells() override { walker_.release_reservation(); }
    void reserve_cells() override { walker_.reserve(); }
    void stop_attack_sound() { walker_.stop_attack_sound(); }
    const lumo::AnimationSpot* aura() const { return aura_spot_.get(); }
    // The spot shown now: the current set's entry for the walker's direction; none when the set
    // is empty.
    lumo::AnimationSpot* current_spot() const;

    // Version 9; reading takes versions 0 to 9.
    static void write(io::OStream& out, const Bug& bug);
    static void read(io::IStream& in, Bug& bug);

private:
    const Spots& current_set() const;
    void set_max_life_from(int life);
    void load_animation(const std::string& kind, Spots& set);
    void setup_animation(lumo::AnimationSpot& spot, Zest::Image* image, const std::string& bug,
                         const std::string& kind);
    void make_arrive_animation();
    void make_leave_animation();
    void reincarnate();
    void die();

    PestField* field_; // the owner
    std::string name_;
    int32_t speed_ = 0;
    int32_t current_speed_ = 0;
    int32_t attack_ = 0;
    float life_ = 0.0f;
    float max_life_ = 0.0f;
    int32_t exp_ = 0;
    int32_t obst_radius_ = 25;
    int32_t click_radius_ = 25;
    std::string reincorn_;
    float hint_delay_ = 3.0f;
    math::Point2<int> target_offset_{0, 0};
    BugParams params_;
    bool stunned_ = false;
    bool hit_pending_ = false;
    bool target_shown_ = false;
    bool keeps_moving_ = false;
    float speed_k_ = 1.0f;
    bool has_left_ = false;
    BugWalker walker_;
    std::vector<std::string> items_;
    float prize_k_ = 1.0f;
    Zest::Image* target_image_ = nullptr; // the skin's
    std::string stolen_product_;
    Spots move_anims_;
    Spots stand_anims_;
    Spots eat_anims_;
    Spots hit_anims_;
    Spots reincorn_anims_;
    Spots arrive_anims_;
    Spots leave_anims_;
    Spots stolen_anims_;
    std::shared_ptr<lumo::AnimationSpot> arrive_spot_;
    std::shared_ptr<lumo::AnimationSpot> leave_spot_;
    std::shared_ptr<lumo::AnimationSpot> aura_spot_;
    std::unique_ptr<lumo::LumoPropertyHolder> holder_;
};

// Places the spot so that its frame's centre lies on the point (halves by integer division).
void center_spot_at(lumo::AnimationSpot* spot, const math::Vector2<float>& point);
// Whether the game already holds the pictures of the pest kind.
bool bug_animations_loaded(PestField* field, const std::string& bug);

} // namespace tavok::sunvale
