#pragma once

#include "sunvale/medals/Medal.h"

#include <cstdint>

namespace tavok::sunvale
{

// The eleven medal kinds. Each is a key and a number of levels over one of three record
// shapes (no counter, a counter, a counter that a missed click spoils), so they are declared
// together here; their factories and the order a profile gets them live in MedalKinds.cpp.

// A medal without data of its own: its record ends with the base part.
template <class Kind> class PlainMedal : public Medal
{
public:
    PlainMedal() : Medal(Kind::key()) {}
    int max_level() const override { return Kind::levels; }
    void write(io::OStream& out) const override;
    void read(io::IStream& in) override;
};

// A medal with a count that its manager advances; the count follows the base part.
class CountingMedal : public Medal
{
public:
    void write(io::OStream& out) const override;
    void read(io::IStream& in) override;

    void add(int amount = 1) { count_ += amount; }
    void clear() { count_ = 0; }
    int count() const { return count_; }

protected:
    explicit CountingMedal(std::string name) : Medal(std::move(name)) {}

private:
    int32_t count_ = 0;
};

template <class Kind> class CountingMedalOf : public CountingMedal
{
public:
    CountingMedalOf() : CountingMedal(Kind::key()) {}
    int max_level() const override { return Kind::levels; }
};

class BouqetMedal final : public CountingMedalOf<BouqetMedal>
{
public:
    static const char* key() { return "bouqet_medal"; }
    static constexpr int levels = 3;
};

class BugKillMedal final : public CountingMedalOf<BugKillMedal>
{
public:
    static const char* key() { return "bug_kill"; }
    static constexpr int levels = 3;
};

class DontDieVegetationMedal final : public CountingMedalOf<DontDieVegetationMedal>
{
public:
    static const char* key() { return "dont_die_vegetation"; }
    static constexpr int levels = 3;
};

class DontHitVegetationMedal final : public CountingMedalOf<DontHitVegetationMedal>
{
public:
    static const char* key() { return "dont_hit_vegetation"; }
    static constexpr int levels = 3;
};

// Raised by the quests alone; its count stays 0.
class DragonMedal final : public CountingMedalOf<DragonMedal>
{
public:
    static const char* key() { return "dragon_medal"; }
    static constexpr int levels = 3;
};

class FastReactionMedal final : public CountingMedalOf<FastReactionMedal>
{
public:
    static const char* key() { return "fast_reaction"; }
    static constexpr int levels = 3;
};

class GatherProductMedal final : public CountingMedalOf<GatherProductMedal>
{
public:
    static const char* key() { return "gather_product"; }
    static constexpr int levels = 3;
};

// Its count is money earned by trade within one day.
class TradeMedal final : public CountingMedalOf<TradeMedal>
{
public:
    static const char* key() { return "trade_medal"; }
    static constexpr int levels = 3;
};

class GameCompleteMedal final : public PlainMedal<GameCompleteMedal>
{
public:
    static const char* key() { return "game_complete"; }
    static constexpr int levels = 3;
};

class GameWinMedal final : public PlainMedal<GameWinMedal>
{
public:
    static const char* key() { return "game_win"; }
    static constexpr int levels = 1;
};

// A day of clicks that all hit something: a miss fails the day until the count is cleared.
class TargetClicksMedal final : public Medal
{
public:
    static const char* key() { return "target_clicks"; }
    static constexpr int levels = 1;

    TargetClicksMedal() : Medal(key()) {}
    int max_level() const override { return levels; }
    // The count, then the failed byte.
    void write(io::OStream& out) const override;
    void read(io::IStream& in) override;

    void add()
    {
        if (!failed_)
            ++count_;
    }
    void fail()
    {
        failed_ = true;
        count_ = 0;
    }
    void clear()
    {
        failed_ = false;
        count_ = 0;
    }
    int count() const { return count_; }
    bool is_failed() const { return failed_; }

private:
    bool failed_ = false;
    int32_t count_ = 0;
};

} // namespace tavok::sunvale
