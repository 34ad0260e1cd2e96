/*
 * Counts a farm's day down in seconds and works out how long the next one is. load fills the
 * values from the farm node, run takes elapsed time off the running day, and start_next_day hands
 * the stored length to the coming day before growing it. From then on day_length_ is the length of
 * the day after, while time_left_ belongs to the running one.
 */
#include "sunvale/farm/DayClock.h"

#include "lumo/xml/Attribute.h"
#include "lumo/xml/Node.h"
#include "sunvale/farm/FarmDataError.h"

#include <cmath>

namespace tavok::sunvale
{
namespace
{

// A length of time in seconds: a day that never starts or runs backwards is refused.
float time_value(const lumo::xml::Attribute& attribute, const char* name, const std::string& file,
                 bool may_be_zero = false)
{
    const float value = attribute.value_float();
    // The finite test is needed because NaN would fail both comparisons and so pass as a length.
    if (!std::isfinite(value) || value < 0.0f || (value == 0.0f && !may_be_zero))
        throw FarmDataError(file, std::string("\"farm\" has a \"") + name +
                                      (may_be_zero ? "\" below 0" : "\" that is not above 0"));
    return value;
}

float required_float(const lumo::xml::Node& node, const char* name, const std::string& file,
                     bool may_be_zero = false)
{
    const lumo::xml::Attribute* attribute = node.find_attribute(name);
    if (!attribute)
        throw FarmDataError(file, std::string("\"farm\" has \"min_time\" but no \"") + name + "\"");
    return time_value(*attribute, name, file, may_be_zero);
}

} // namespace

void DayClock::load(const lumo::xml::Node& farm, const std::string& file)
{
    // Every value is checked before anything changes: no half-read clock.
    const lumo::xml::Attribute* time = farm.find_attribute("time");
    const float day = time ? time_value(*time, "time", file) : 0.0f;
    const lumo::xml::Attribute* min_time = farm.find_attribute("min_time");
    const float min_value = min_time ? time_value(*min_time, "min_time", file) : 0.0f;
    const float max_time = min_time ? required_float(farm, "max_time", file) : 0.0f;
    const float inc_time = min_time ? required_float(farm, "inc_time", file, true) : 0.0f;
    if (time)
    {
        // No growth and a limit equal to the length keep start_next_day from changing a fixed day.
        day_length_ = time_left_ = min_time_ = max_time_ = day;
        inc_time_ = 0.0f;
    }
    if (min_time)
    {
        // Coming second, these values win when the node has both "time" and "min_time".
        min_time_ = min_value;
        max_time_ = max_time;
        inc_time_ = inc_time;
        day_length_ = time_left_ = min_time_;
    }
}

bool DayClock::run(float dt)
{
    time_left_ -= dt;
    if (time_left_ > 0.0f)
        return false;
    // Cut to exactly 0, because is_over compares with 0 by equality.
    time_left_ = 0.0f;
    return true;
}

void DayClock::start_next_day()
{
    // With a first length of 60, a step of 10 and a limit of 75, the days last 60, 70, 75 and 75
    // seconds.
    time_left_ = day_length_;
    day_length_ += inc_time_;
    if (max_time_ < day_length_)
        day_length_ = max_time_;
}

void DayClock::restore(float day_length, float min_time, float max_time, float inc_time, float time_left)
{
    day_length_ = day_length;
    min_time_ = min_time;
    max_time_ = max_time;
    inc_time_ = inc_time;
    time_left_ = time_left;
}

void DayClock::apply_fixed_time(const lumo::xml::Node& farm)
{
    if (const lumo::xml::Attribute* time = farm.find_attribute("time"))
        day_length_ = time->value_float();
    if (day_length_ < time_left_)
        day_length_ = time_left_;
}

} // namespace tavok::sunvale
