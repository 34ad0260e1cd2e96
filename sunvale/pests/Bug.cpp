/*
 * Runs one pest: its stats come from the skin, its position and intentions from the walker, its
 * pictures from sets of eight spots, one per direction. init() or read() has to prepare it before
 * calculate() and draw() are of use. Each step moves the walker, then advances the spot that
 * current_set() picks, and the end of certain animations drives the state on: arrival, stun,
 * leaving and reincarnation. hit() takes life away and either kills the pest or lets the
 * reincarnation animation start its next kind.
 */
#include "sunvale/pests/Bug.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/spots/AnimationSpot.h"
#include "sunvale/game/DifficultParams.h"
#include "sunvale/game/Game.h"
#include "sunvale/game/NameList.h"
#include "sunvale/motion/FieldDirection.h"
#include "sunvale/motion/FieldPoints.h"
#include "sunvale/pests/BugAnimationLibrary.h"
#include "sunvale/pests/BugAnimationSelecter.h"
#include "sunvale/pests/BugNames.h"
#include "sunvale/pests/PestField.h"
#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"
#include "tavok/io/StreamFunctions.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "tavok/properties/ValueUpdater.h"
#include "tavok/random/Random.h"
#include "zest/graphics/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tavok::sunvale
{

namespace
{

// Raise this together with a new version branch in read() whenever write() gains a field, as
// records carry no field names.
constexpr int32_t record_version = 9;
// The side of the target mark; the farm tests a click against a square of this side.
constexpr int target_side = 25;

std::string bug_path(const std::string& name)
{
    return "root/bugs/" + name;
}

void play_again(const Bug::Spots& spots)
{
    for (const std::shared_ptr<lumo::AnimationSpot>& spot : spots)
        if (spot)
        {
            spot->stop();
            spot->play();
        }
}

// A missing spot counts as not playing, so a state that waits for an animation is not held up when
// there is none.
bool is_playing(const lumo::AnimationSpot* spot)
{
    return spot && spot->is_playing();
}

// Truncated toward zero, held inside the int range: factors from data can be anything.
int32_t saturate(float value)
{
    if (std::isnan(value))
        return 0;
    // The bound stays below 2147483647 because that number is not exact as a float: it rounds up
    // to 2147483648, which no longer fits the int.
    return static_cast<int32_t>(std::clamp(value, -2.0e9f, 2.0e9f));
}

constexpr float max_play_time = 3600.0f;

// Radii beyond the field are no radii.
constexpr int32_t max_radius = 10000;

} // namespace

void center_spot_at(lumo::AnimationSpot* spot, const math::Vector2<float>& point)
{
    // The halves are whole numbers, so a frame 33 wide is shifted left by 16.
    const Zest::Rect frame = spot->frame_rect();
    spot->set_exact_position({point.x() - static_cast<float>(frame.mWidth / 2),
                              point.y() - static_cast<float>(frame.mHeight / 2)});
}

bool bug_animations_loaded(PestField* field, const std::string& bug)
{
    return field->bug_animations().is_loaded(bug);
}

// Neither constructor reads the skin or makes spots; this one also leaves the name empty, to be
// filled by read().
Bug::Bug(PestField* field) : field_(field), walker_(this) {}

Bug::Bug(const std::string& name, const math::Vector2<float>& position, PestField* field)
    : field_(field), name_(name), walker_(this, position)
{
}

Bug::~Bug() = default;

// The kind comes first, because load_animations() needs its cleaned name and its reincarnation.
void Bug::init()
{
    set_kind(name_);
    load_animations();
}

void Bug::set_kind(const std::string& name)
{
    // The name may be one of the members cleared below (the reincarnation's kind).
    std::string kind = clean_bug_name(name);
    params_ = BugParams();
    aura_spot_ = params_.make_aura();
    items_.clear();
    // load() passes the current prize_k_ as the default for the property, so without this reset a
    // kind that sets none would inherit the factor of the kind before it.
    prize_k_ = 1.0f;
    reincorn_.clear();
    stolen_product_.clear();
    name_ = std::move(kind);
    load();
    // Life is filled after load(), which sets max_life_ but leaves life_ alone.
    life_ = max_life_;
}

void Bug::set_max_life_from(int life)
{
    const DifficultParams* difficulty = DifficultParams::instance();
    // A life of 5 at a factor of 1.5 gives 7.5. Zero, negative and NaN products fail the test
    // below and become 1, so a pest does not start out dead. Text that atoi cannot read counts as
    // 0 and ends up as 1 too.
    const float product = static_cast<float>(life) * (difficulty ? difficulty->bug_life_k() : 1.0f);
    max_life_ = product > 0.0f ? product : 1.0f;
}

void Bug::load()
{
    using properties::make_property_updater;
    using properties::make_value_updater;
    // The holder is kept as a member together with the updaters it was given, which write into
    // this pest through this or member addresses. The values returned by the first reads are
    // stored by hand.
    holder_ = std::make_unique<lumo::LumoPropertyHolder>(bug_path(name_), true);
    lumo::LumoPropertyHolder& p = *holder_;
    const auto set_speed = [this](int value)
    {
        speed_ = value;
        current_speed_ = value;
    };
    set_speed(p.get_int("speed", 50, make_property_updater<int>(set_speed)));
    attack_ = p.get_int("attack", 1, make_value_updater(&attack_));
    const auto set_life = [this](const std::string& text) { set_max_life_from(std::atoi(text.c_str())); };
    set_life(p.get_value("life", "5", make_property_updater<const std::string&>(set_life)));
    exp_ = p.get_int("exp", 5, make_value_updater(&exp_));
    obst_radius_ = p.get_int("obst_radius", 25, make_value_updater(&obst_radius_));
    click_radius_ = p.get_int("click_radius", 25, make_value_updater(&click_radius_));
    reincorn_ = clean_bug_name(p.get_value("reincorn", "", make_value_updater(&reincorn_)));
    const auto set_items = [this](const std::string& text) { items_ = split_name_list(text); };
    set_items(p.get_value("items", "", make_property_updater<const std::string&>(set_items)));
    prize_k_ = p.get_float("prize_k", prize_k_, make_value_updater(&prize_k_));
}

// Scales the values that load() left, so it belongs after set_kind(), and a second call on the
// same kind would multiply again. With life_k and speed_k both 1.5, an exp of 5 becomes (1 + 0.5 +
// 0.5) * 5 = 10. Speed and attack are rounded by the added half: 50 * 1.25 + 0.5 gives 63.
void Bug::apply_params(const BugParams& params)
{
    params_ = params;
    life_ *= params.life_k();
    max_life_ *= params.life_k();
    exp_ = saturate((1.0f + params.life_k() / 3.0f + params.speed_k() / 3.0f) * static_cast<float>(exp_));
    speed_ = saturate(static_cast<float>(speed_) * params.speed_k() + 0.5f);
    current_speed_ = speed_;
    attack_ = saturate(static_cast<float>(attack_) * params.attack_k() + 0.5f);
    aura_spot_ = params_.make_aura();
    // Must be set before the two sets are reloaded, because setup_animation() divides the play
    // time by it.
    speed_k_ = params.speed_k();
    load_animation("move", move_anims_);
    load_animation("eat", eat_anims_);
}

void Bug::load_animations()
{
    load_animation("move", move_anims_);
    load_animation("stand", stand_anims_);
    load_animation("eat", eat_anims_);
    load_animation("hit", hit_anims_);
    if (!stolen_product_.empty())
        load_animation("stoled_" + stolen_product_, stolen_anims_);
    // An empty set is the sign that this pest has no further kind; current_set(), calculate() and
    // is_dead() test it. A former kind's set must therefore be cleared here.
    if (!reincorn_.empty())
        load_animation("reincorn", reincorn_anims_);
    else
        reincorn_anims_.clear();
    if (name_ == "krot")
    {
        make_arrive_animation();
        make_leave_animation();
    }
    // Without a skin (tools, harnesses) the mark is simply not drawn.
    target_image_ = lumo::skin() ? lumo::skin()->image("root/bug/target") : nullptr;
}

// Prepares the pictures, but current_set() shows them just while the walker reports that it has
// stolen.
void Bug::set_stolen_product(const std::string& product)
{
    stolen_product_ = product;
    load_animation("stoled_" + product, stolen_anims_);
}

void Bug::load_animation(const std::string& kind, Spots& set)
{
    std::string folder = lumo::LumoPropertyHolder(bug_path(name_), true).get_value("folder", name_);
    // The folder names a place under "data/bugs/": a name that could lead elsewhere is not used.
    if (folder.empty() || folder.find("..") != std::string::npos ||
        folder.find_first_of("/\\:") != std::string::npos)
        folder = name_;
    // The images come from the field's library, while the spots made below belong to this pest, so
    // each pest plays at its own time.
    const BugAnimationSelecter::Images& images =
        field_->bug_animations().selecter(kind).images(name_, folder);
    // One spot for each direction number; FieldDirection::none equals the size and so has no
    // entry.
    set.resize(FieldDirection::count);
    for (int d = 0; d < FieldDirection::count; ++d)
    {
        auto spot = std::make_shared<lumo::AnimationSpot>();
        setup_animation(*spot, images[static_cast<std::size_t>(d)], name_, kind);
        set[static_cast<std::size_t>(d)] = std::move(spot);
    }
}

void Bug::setup_animation(lumo::AnimationSpot& spot, Zest::Image* image, const std::string& bug,
                          const std::string& kind)
{
    spot.set_image(image);
    center_spot_at(&spot, walker_.position());
    lumo::LumoPropertyHolder holder(bug_path(bug) + "/anims/" + kind, true);
    // The play time shrinks as the pest gets faster: 1 second at a field factor of 2 and a
    // speed_k_ of 1.25 becomes 0.4 seconds.
    float play_time = holder.get_float("play_time", 1.0f);
    const bool loop = holder.get_bool("loop", true);
    const bool additive = holder.get_bool("additive", false);
    // A pest frozen by a factor of 0 keeps its pace rather than dividing by nothing.
    if (const float factor = field_->bug_speed_factor(); factor > 0.0f)
        play_time /= factor;
    if (speed_k_ > 0.0f)
        play_time /= speed_k_;
    // A crawl slower than an hour a run is a damaged factor; the spot counts whole milliseconds.
    spot.set_play_time(std::isfinite(play_time) ? std::clamp(play_time, 0.0f, max_play_time) : max_play_time);
    spot.set_loop(loop);
    if (additive)
        spot.set_additive(true);
    spot.play();
}

namespace
{

Zest::Image* arrive_image()
{
    return lumo::skin() ? lumo::skin()->image("root/krot/arrive") : nullptr;
}

} // namespace

void Bug::make_arrive_animation()
{
    arrive_spot_ = std::make_shared<lumo::AnimationSpot>();
    setup_animation(*arrive_spot_, arrive_image(), "krot", "arrive");
    arrive_spot_->set_hide_when_stopped(false);
    // All eight directions share one spot, so current_spot() finds it whichever way the walker
    // faces, and arrive_spot_ can be asked directly whether it has ended.
    arrive_anims_.assign(FieldDirection::count, arrive_spot_);
}

// Reuses the arrival's picture and settings, but starts at the end of its play time with direction
// 1. These calls follow setup_animation(), which would otherwise overwrite the loop flag with the
// skin's. Looping is off because calculate() waits for this spot to stop before it marks the pest
// as gone.
void Bug::make_leave_animation()
{
    leave_spot_ = std::make_shared<lumo::AnimationSpot>();
    setup_animation(*leave_spot_, arrive_image(), "krot", "arrive");
    leave_spot_->set_hide_when_stopped(false);
    leave_spot_->set_loop(false);
    leave_spot_->set_direction(1);
    leave_spot_->set_time(leave_spot_->play_time());
    leave_anims_.assign(FieldDirection::count, leave_spot_);
}

// The order of the tests is the priority: arriving and leaving win over a stun, and a stun over
// the reincarnation. After that a stolen product wins over walking, walking over attacking, and
// standing is what remains.
const Bug::Spots& Bug::current_set() const
{
    if (walker_.is_passive())
        return arrive_anims_;
    if (walker_.is_finished())
        return leave_anims_;
    if (stunned_ && !keeps_moving_)
        return hit_anims_;
    if (life_ != 0.0f || reincorn_anims_.empty())
    {
        if (walker_.has_stolen())
            return stolen_anims_;
        if (!walker_.path_empty())
            return move_anims_;
        if (walker_.is_attacking())
            return eat_anims_;
        return stand_anims_;
    }
    return reincorn_anims_;
}

lumo::AnimationSpot* Bug::current_spot() const
{
    const Spots& set = current_set();
    const int d = walker_.direction();
    // Covers sets that were not loaded, which are empty, and a walker without a direction. Callers
    // have to expect null.
    if (d < 0 || static_cast<std::size_t>(d) >= set.size())
        return nullptr;
    return set[static_cast<std::size_t>(d)].get();
}

void Bug::calculate(float dt)
{
    // A finished walker stays in its leaving animation until that stops, and then the pest is
    // marked as gone. The spot is made anew here, so it is ready to play from its start.
    if (walker_.is_finished() && !is_playing(leave_spot_.get()))
    {
        make_leave_animation();
        has_left_ = true;
        return;
    }
    // hit() leaves a mark that turns into a stun at this step, before the walker gets its chance
    // to move.
    if (hit_pending_)
    {
        stunned_ = true;
        hit_pending_ = false;
    }
    if ((!stunned_ || keeps_moving_) && life_ > 0.0f)
        walker_.update(dt);
    if (aura_spot_)
    {
        aura_spot_->set_exact_position(
            {walker_.position().x() + static_cast<float>(params_.aura_offset().x()),
             walker_.position().y() + static_cast<float>(params_.aura_offset().y())});
        aura_spot_->calculate(dt);
    }
    if (lumo::AnimationSpot* spot = current_spot())
        spot->calculate(dt);
    // Arrival ends when its animation does. From here on current_spot() picks from another set,
    // which is why the spot is fetched again below rather than reused.
    if (walker_.is_passive() && !is_playing(arrive_spot_.get()))
    {
        walker_.set_passive(false);
        make_arrive_animation();
    }
    lumo::AnimationSpot* spot = current_spot();
    if (spot)
        center_spot_at(spot, walker_.position());
    // The stun lasts as long as the shown spot plays; without a spot it ends at once.
    if (stunned_ && !is_playing(spot))
        stunned_ = false;
    // The spot is looked up afresh because a stun that has just ended switches the set from hit to
    // reincarnation, which still has to play before the kind changes.
    if (life_ <= 0.0f && !reincorn_anims_.empty() && !is_playing(current_spot()))
        reincarnate();
    if (hint_delay_ > 0.0f)
    {
        hint_delay_ -= dt;
        if (hint_delay_ <= 0.0f)
            queue_hint();
    }
}

// The experience and params are copied first because set_kind() resets them. The old experience is
// added to the new kind's before apply_params() scales the sum: 10 carried over and 5 new at a
// factor of 2 make 30. The animations come last, as they depend on the new name and speed factor.
void Bug::reincarnate()
{
    field_->play_sound("data/sounds/bug_changing");
    const int32_t exp = exp_;
    const BugParams params = params_;
    std::shared_ptr<lumo::AnimationSpot> aura = aura_spot_;
    set_kind(reincorn_);
    exp_ += exp;
    aura_spot_ = std::move(aura);
    apply_params(params);
    load_animations();
}

// With a reincarnation set, zero life is not death while that set's spot for the current direction
// still plays.
bool Bug::is_dead() const
{
    if (life_ > 0.0f)
        return false;
    if (reincorn_anims_.empty())
        return true;
    const int d = walker_.direction();
    return d < 0 || static_cast<std::size_t>(d) >= reincorn_anims_.size() ||
           !is_playing(reincorn_anims_[static_cast<std::size_t>(d)].get());
}

void Bug::hit(float damage, float multiplier)
{
    // Life is held at exactly 0 below, so further hits on a pest without life stop here and cannot
    // drop its items and prizes again.
    if (life_ == 0.0f)
        return;
    hit_pending_ = true;
    // All directions restart, since the pest may turn before the stun is shown.
    play_again(hit_anims_);
    life_ -= damage * multiplier;
    if (life_ <= 0.0f)
    {
        // hit_pending_ stays set, so a pest that reincarnates and does not keep moving shows its
        // hit set from the next step, then the reincarnation. A life of 5 hit by 3 at a multiplier
        // of 2 falls to -1 and is stored as 0.
        stunned_ = false;
        life_ = 0.0f;
        if (is_dead())
            die();
    }
    // The event carries the damage before the multiplier.
    if (Game* game = field_->game())
        game->events().bug_hit(this, damage);
}

void Bug::die()
{
    const math::Point2<int> at = round_to_point(walker_.position());
    field_->drop_bug_items(items_, at);
    // A positive count drops that many times with the flag true; otherwise there is one drop with
    // the flag false.
    const int prizes = params_.prize_count();
    if (prizes > 0)
        for (int i = 0; i < prizes; ++i)
            field_->drop_bug_prizes(prize_k_, at, true);
    else
        field_->drop_bug_prizes(prize_k_, at, false);
}

void Bug::show_new_target()
{
    // Chooses the mark's corner so that the whole mark stays inside the click square. A radius of
    // 25 gives a range of 25 and offsets up to 24, so the mark ends at most at 24 past the centre.
    // A radius of 12 gives -1 and so an offset of 0. The 64-bit type keeps the doubling from
    // overflowing.
    const int64_t range = 2 * int64_t{click_radius_} - target_side;
    // A click square smaller than the mark leaves the mark at its corner.
    const int64_t y = range > 0 ? tavok::rand() % range : 0;
    const int64_t x = range > 0 ? tavok::rand() % range : 0;
    target_offset_ = {static_cast<int>(x), static_cast<int>(y)};
    target_shown_ = true;
}

void Bug::queue_hint()
{
    field_->queue_hint("farm_" + field_->location_name(), "bug_" + std::to_string(params_.level()),
                       round_to_point(walker_.position()));
}

int Bug::draw_order() const
{
    const lumo::AnimationSpot* spot = current_spot();
    const int width = spot ? spot->frame_rect().mWidth : 0;
    // At y 200 with a frame 64 wide the result is 200 + 32 - 15 = 217; without a spot the width
    // counts as 0.
    return truncate_coordinate(walker_.position().y()) + width / 2 - 15;
}

void Bug::draw(Zest::Graphics* graphics)
{
    if (aura_spot_)
        aura_spot_->draw(graphics);
    if (lumo::AnimationSpot* spot = current_spot())
    {
        // Mirroring is set at each draw because the spot may serve several directions, as the
        // arrival's does.
        spot->set_mirror(faces_left(walker_.direction()));
        center_spot_at(spot, walker_.position());
        spot->draw(graphics);
    }
    if (target_shown_ && target_image_)
    {
        const math::Point2<int> at = round_to_point(walker_.position());
        // The offset counts from the upper left corner of the click square, not from the pest's
        // centre.
        graphics->DrawImage(target_image_, at.x() - click_radius_ + target_offset_.x(),
                            at.y() - click_radius_ + target_offset_.y());
    }
}

void Bug::write(io::OStream& out, const Bug& bug)
{
    // The order here is the format: read() takes the fields back in the same sequence.
    out << record_version << bug.name_ << bug.life_;
    BugWalker::write(out, bug.walker_);
    out << bug.stolen_product_ << bug.has_left_;
    BugParams::write(out, bug.params_);
    out << bug.keeps_moving_ << bug.speed_k_ << bug.speed_ << bug.current_speed_ << bug.attack_
        << bug.max_life_ << bug.exp_ << bug.obst_radius_ << bug.click_radius_ << bug.reincorn_ << bug.items_
        << bug.prize_k_ << bug.target_offset_ << bug.target_shown_;
}

// Reads records from version 0 up to the current one, taking each group of fields from the version
// that added it. Fields are stored as they are read, so a failure can leave the pest partly
// filled; name_ is set after the checks. Callers have to look at the stream's state before using
// the pest.
void Bug::read(io::IStream& in, Bug& bug)
{
    int32_t version = 0;
    in >> version;
    if (!in.ok())
        return;
    if (version < 0 || version > record_version)
    {
        in.fail_format("Unknown bug record version " + std::to_string(version) + ".");
        return;
    }
    std::string name;
    in >> name >> bug.life_;
    BugWalker::read(in, bug.walker_);
    if (version > 0)
        in >> bug.stolen_product_;
    if (version > 1)
        in >> bug.has_left_;
    if (version > 2)
        BugParams::read(in, bug.params_);
    if (version > 3)
        in >> bug.keeps_moving_;
    if (version > 4)
    {
        in >> bug.speed_k_ >> bug.speed_ >> bug.current_speed_ >> bug.attack_ >> bug.max_life_ >> bug.exp_ >>
            bug.obst_radius_ >> bug.click_radius_ >> bug.reincorn_ >> bug.items_ >> bug.prize_k_;
    }
    if (version > 7)
        in >> bug.target_offset_;
    if (version == 8)
    {
        // Version 8 held two flags at this place; they are read and discarded to keep the stream
        // in step.
        bool dropped = false;
        in >> dropped >> dropped;
    }
    if (version > 8)
        in >> bug.target_shown_;
    if (!in.ok())
        return;
    // Names reach property and picture paths: only plain kind names are taken.
    if (name.empty() || clean_bug_name(name) != name ||
        clean_bug_name(bug.stolen_product_) != bug.stolen_product_ ||
        clean_bug_name(bug.reincorn_) != bug.reincorn_)
    {
        in.fail_format("A bug record names a pest or product that is no plain name.");
        return;
    }
    // These values later scale life, times and prizes or span the click square, so NaN, infinity,
    // negative radii and radii above 10000 are refused here.
    if (!std::isfinite(bug.life_) || !std::isfinite(bug.max_life_) || !std::isfinite(bug.speed_k_) ||
        !std::isfinite(bug.prize_k_) || bug.obst_radius_ < 0 || bug.obst_radius_ > max_radius ||
        bug.click_radius_ < 0 || bug.click_radius_ > max_radius)
    {
        in.fail_format("A bug record holds a number that is no number.");
        return;
    }
    require_saved_pest_kind(name);
    if (!bug.reincorn_.empty())
        require_saved_pest_kind(bug.reincorn_);
    bug.name_ = name;
    if (version > 2)
        bug.aura_spot_ = bug.params_.make_aura();
    // Older records hold no stats, so they are taken from the skin. This needs name_ to be set,
    // and it leaves the life from the record as it was read.
    if (version < 5)
        bug.load();
    // Comes last, because the spots depend on the name, the stolen product, the reincarnation, the
    // speed factor and the walker's position.
    bug.load_animations();
}

} // namespace tavok::sunvale
