#pragma once

#include <cstdint>
#include <memory>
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

class Farm;

// The bouquet points earned on a location, turned into levels by the increments of
// "root/auto_bouquet_level/<location>/levels_array", which it follows while the game runs.
class AutoBouquetLevel
{
public:
    AutoBouquetLevel(Farm* farm, const std::string& location);
    ~AutoBouquetLevel();
    AutoBouquetLevel(const AutoBouquetLevel&) = delete;
    AutoBouquetLevel& operator=(const AutoBouquetLevel&) = delete;

    // Follows the level table of the location instead; the points stay.
    void bind_location(const std::string& location);

    void add_points(int count);
    int level() const { return level_; }
    uint32_t points() const { return points_; }
    // Points still missing to the next level; 0 when every level is reached.
    int points_to_next() const;
    bool is_complete() const;
    // The way through the next increment, 0..1; 0 when complete.
    float progress() const;
    const std::string& config_path() const { return config_path_; }
    Farm* farm() const { return farm_; }

    // Version 0 and the points; reading recomputes the level from the current table.
    void write(io::OStream& out) const;
    void read(io::IStream& in);

private:
    void set_levels(const std::string& text);
    void recompute();

    Farm* farm_; // not owned
    std::string config_path_;
    uint32_t points_ = 0;
    int level_ = 0;
    uint32_t reached_points_ = 0;
    std::vector<int> levels_;
    std::unique_ptr<lumo::LumoPropertyHolder> holder_;
};

} // namespace tavok::sunvale
