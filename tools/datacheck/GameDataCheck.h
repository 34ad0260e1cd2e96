#pragma once

#include <functional>
#include <string>

namespace datacheck
{

// The tuning data a game reads: the common start values, the difficulty, combo, vegetation and
// product property sets, the experience levels, skills and special-skill steps, and the weapon
// and water every game starts with. Names that point at other entries (start vegetations, the
// vegetation list, the products a vegetation bears) must find them.
class GameDataCheck
{
public:
    using FaultSink = std::function<void(const std::string& file, const std::string& message)>;

    // root holds "xml/".
    GameDataCheck(std::string root, FaultSink fault);

    void Check();

private:
    void CheckProperties();
    void CheckSkills();
    void CheckItems();

    std::string root_;
    FaultSink fault_;
};

} // namespace datacheck
