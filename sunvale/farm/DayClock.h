#pragma once

#include <string>

namespace tavok::lumo::xml
{
class Node;
} // namespace tavok::lumo::xml

namespace tavok::sunvale
{

// The length of a farm's days and the time left of the running one. A location gives either a
// fixed "time" or a first length "min_time" that grows by "inc_time" a day up to "max_time".
class DayClock
{
public:
    // Reads the times of the location's "farm" node; without either attribute the day keeps its
    // 10 s. The file names the data in the error when "min_time" comes without its two partners.
    void load(const lumo::xml::Node& farm, const std::string& file);

    // Counts the running day down; true when it ran out now or before (time left is then 0).
    bool run(float dt);
    // The coming day gets the current length, which then grows for the day after.
    void start_next_day();
    void finish() { time_left_ = 0.0f; }
    bool is_over() const { return time_left_ == 0.0f; }

    float day_length() const { return day_length_; }
    float time_left() const { return time_left_; }
    float min_time() const { return min_time_; }
    float max_time() const { return max_time_; }
    float inc_time() const { return inc_time_; }

    // The saved values, as a record holds them.
    void restore(float day_length, float min_time, float max_time, float inc_time, float time_left);
    // A fixed "time" of the location's current data wins over a saved length, which never falls
    // below the time left.
    void apply_fixed_time(const lumo::xml::Node& farm);

private:
    float min_time_ = 0.0f;
    float max_time_ = 0.0f;
    float inc_time_ = 0.0f;
    float day_length_ = 10.0f;
    float time_left_ = 10.0f;
};

} // namespace tavok::sunvale
