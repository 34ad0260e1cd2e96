#pragma once

#include <string>

namespace tavok::sunvale
{

// The publisher folder named by "xml/publisher.xml", lower-cased; cached once it is not empty.
const std::string& publisher_id();

} // namespace tavok::sunvale
