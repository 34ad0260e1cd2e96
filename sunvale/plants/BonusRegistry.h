#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tavok::sunvale
{

class Bonus;
class Game;
class PlantField;

// The bonuses by name, built with the game and never saved; each use works on a fresh clone.
class BonusRegistry
{
public:
    // "pour_all", "new_product_all" and "add_water".
    BonusRegistry();
    ~BonusRegistry();
    BonusRegistry(const BonusRegistry&) = delete;
    BonusRegistry& operator=(const BonusRegistry&) = delete;

    // Keeps a clone under the bonus's name, replacing an earlier one.
    void register_bonus(const Bonus& bonus);
    // A fresh clone, or none for a name not registered.
    void find(std::shared_ptr<Bonus>& out, const std::string& name) const;

private:
    std::map<std::string, std::shared_ptr<Bonus>> bonuses_;
};

// Applies the named bonuses in order; names not registered are skipped.
void apply_bonuses(const BonusRegistry& registry, const std::vector<std::string>& names, Game* game,
                   PlantField* farm);

} // namespace tavok::sunvale
