/*
 * Turns the marker suffixes of a wave entry into a pest's level, factors and prize count, builds
 * the aura of that level, and saves and restores the values. Parsing eats the markers out of the
 * caller's text, so "rat@2*1.5" leaves "rat". The aura depends on the level, so it can be made
 * only after a parse or a read, and it has to be made again after a read to get its offset back.
 */
#include "sunvale/pests/BugParams.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/spots/AnimationSpot.h"
#include "sunvale/images/ResourceManager.h"
#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"
#include "tavok/io/StreamFunctions.h"
#include "zest/graphics/Image.h"

#include <algorithm>
#include <charconv>

namespace tavok::sunvale
{

namespace
{

bool is_number_char(char c)
{
    return (c >= '0' && c <= '9') || c == '.';
}

// The leading number of the text in the "C" manner; 0 when it has none.
template <class T> T leading_number(const std::string& text)
{
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An integer stops at the dot: "2.5" gives 2, though the caller has already cut the whole
    // "2.5" from the text. A lone "." or a number too large gives 0.
    return error == std::errc() ? value : T{};
}

template <class T> void read_marker(std::string& text, char marker, T& value)
{
    // Without a number the value keeps its default, so a missing factor stays 1.
    if (const std::optional<std::string> number = read_marker_number(text, marker))
        value = leading_number<T>(*number);
}

} // namespace

std::optional<std::string> read_marker_number(std::string& text, char marker)
{
    const std::size_t at = text.find(marker);
    if (at == std::string::npos)
        return std::nullopt;
    std::size_t end = at + 1;
    while (end < text.size() && is_number_char(text[end]))
        ++end;
    if (end == at + 1)
        return std::nullopt;
    std::string number = text.substr(at + 1, end - at - 1);
    text.erase(at, end - at);
    return number;
}

bool BugParams::parse(std::string& text)
{
    // A reused object must not keep old factors, but the offset belongs to make_aura and survives
    // the reset.
    const math::Point2<int> offset = aura_offset_;
    *this = BugParams();
    aura_offset_ = offset;
    read_marker(text, '@', level_);
    if (level_ == 0)
        return false;
    read_marker(text, '*', life_k_);
    read_marker(text, '#', speed_k_);
    read_marker(text, '$', prize_count_);
    // "$250" gives 100. The range is the one read accepts, so a parsed count can be saved and
    // loaded again.
    prize_count_ = std::clamp(prize_count_, 0, max_prize_count);
    read_marker(text, '+', attack_k_);
    return true;
}

std::shared_ptr<lumo::AnimationSpot> BugParams::make_aura()
{
    if (level_ == 0)
        return nullptr;
    lumo::LumoPropertyHolder holder("root/aura/aura_" + std::to_string(level_), true);
    Zest::Image* image = ResourceManager::instance()->get_image("common", holder.get_value("image", ""));
    if (!image)
        return nullptr;
    const float play_time = holder.get_float("play_time", 1.0f);
    const int rows = holder.get_int("rows", 1);
    aura_offset_ = holder.get_point("offset", {0, 0});
    // The frames lie in one column; a row count below 1 in the data becomes 1.
    image->mNumRows = rows > 0 ? rows : 1;
    image->mNumCols = 1;
    auto spot = std::make_shared<lumo::AnimationSpot>();
    spot->set_image(image);
    spot->set_play_time(play_time);
    spot->set_loop(true);
    spot->play();
    return spot;
}

void BugParams::write(io::OStream& out, const BugParams& params)
{
    out << int32_t{0} << params.level_ << params.life_k_ << params.speed_k_ << params.prize_count_
        << params.attack_k_;
}

void BugParams::read(io::IStream& in, BugParams& params)
{
    int32_t version = 0;
    in >> version >> params.level_ >> params.life_k_ >> params.speed_k_ >> params.prize_count_ >>
        params.attack_k_;
    if (in.ok() && (params.prize_count_ < 0 || params.prize_count_ > max_prize_count))
        in.fail_format("A pest's prize count of " + std::to_string(params.prize_count_) +
                       " is out of range.");
}

} // namespace tavok::sunvale
