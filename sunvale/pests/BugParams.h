#pragma once

#include "tavok/math/Point2.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::lumo
{
class AnimationSpot;
}

namespace tavok::sunvale
{

// What a pest entry of a wave plan adds after the pest's kind: "@" level, "*" life factor,
// "#" speed factor, "$" prize count, "+" attack factor. The level also names the aura drawn
// under the pest and its tutorial hint.
class BugParams
{
public:
    // More prizes than a field can hold are a typo or damage, not a plan.
    static constexpr int max_prize_count = 100;

    BugParams() = default;

    // Reads the suffixes out of the text, removing what it read; false (and nothing more read)
    // without a level above 0. Each marker counts at its first place, in any order.
    bool parse(std::string& text);
    // The aura of the level ("root/aura/aura_" + level), started; none for level 0 or without
    // its picture. Sets the aura offset only when the aura exists.
    std::shared_ptr<lumo::AnimationSpot> make_aura();

    int level() const { return level_; }
    float life_k() const { return life_k_; }
    float speed_k() const { return speed_k_; }
    int prize_count() const { return prize_count_; }
    float attack_k() const { return attack_k_; }
    const math::Point2<int>& aura_offset() const { return aura_offset_; }

    // Version 0: level, life, speed, prizes, attack; the aura offset is rebuilt by make_aura.
    // Reading fails on a prize count outside 0 to max_prize_count.
    static void write(io::OStream& out, const BugParams& params);
    static void read(io::IStream& in, BugParams& params);

private:
    int32_t level_ = 0;
    float life_k_ = 1.0f;
    float speed_k_ = 1.0f;
    int32_t prize_count_ = 0;
    float attack_k_ = 1.0f;
    math::Point2<int> aura_offset_{0, 0};
};

// The digits and dots after the first place of the marker, taken out of the text with the
// marker; nothing (and the text unchanged) without the marker or without a digit or dot after it.
std::optional<std::string> read_marker_number(std::string& text, char marker);

} // namespace tavok::sunvale
