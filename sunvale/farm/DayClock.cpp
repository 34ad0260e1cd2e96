#include "sunvale/farm/DayClock.h"

#include "lumo/xml/Attribute.h"
#include "lumo/xml/Node.h"
#include "sunvale/farm/FarmDataError.h"

namespace tavok::sunvale
{
namespace
{

float required_float(const lumo::xml::Node& node, const char* name, const std::string& file)
{
    const lumo::xml::Attribute* attribute = node.find_attribute(name);
    if (!attribute)
        throw FarmDataError(file, std::string("\"farm\" has \"min_time\" but no \"") + name + "\"");
    return attribute->value_float();
}

} // namespace

void DayClock::load(const lumo::xml::Node& farm, const std::string& file)
{
    if (const lumo::xml::Attribute* time = farm.find_attribute("time"))
    {
        day_length_ = time_left_ = min_time_ = max_time_ = time->value_float();
        inc_time_ = 0.0f;
    }
    if (const lumo::xml::Attribute* min_time = farm.find_attribute("min_time"))
    {
        // Both partners are checked before anything changes: no half-read clock.
        const float max_time = required_float(farm, "max_time", file);
        const float inc_time = required_float(farm, "inc_time", file);
        min_time_ = min_time->value_float();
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
    time_left_ = 0.0f;
    return true;
}

void DayClock::start_next_day()
{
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
