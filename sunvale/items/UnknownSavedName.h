#pragma once

#include <stdexcept>
#include <string>

namespace tavok::sunvale
{

// A save names something the game's data do not know (a product, a plant, a pest kind): the save
// is damaged or was made with other data. No fault of the file's bytes can be told from that, so
// the file stays where it is, and it loads again with data that know the name.
class UnknownSavedName : public std::runtime_error
{
public:
    // what: the kind of thing and its name, as `the product "p_x"`.
    explicit UnknownSavedName(const std::string& what)
        : std::runtime_error(
              "it names " + what +
              ", which the game's data do not know: the save is damaged or was made with other data")
    {
    }
};

} // namespace tavok::sunvale
