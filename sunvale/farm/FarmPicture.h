#pragma once

#include <string>

namespace tavok::sunvale
{

// The picture a location's field is drawn on, by its data path without extension.
std::string farm_picture_path(const std::string& location);

// Throws a FarmDataError naming the picture when the data set lacks it or it cannot be decoded (a
// cut file, say): a farm without it would be played with no background and pests smeared over the
// field. Without any data set (tests, tools) a location has no picture and none is missing.
void require_farm_picture(const std::string& location);

} // namespace tavok::sunvale
