#pragma once

#include <vector>

namespace tavok::lumo::xml
{
class Document;
}

namespace tavok::sunvale
{

// The experience a level begins at: cumulative thresholds for the levels 1, 2, 3 ... Past the
// last one the levels go on in steps of the table's last step.
class ExpLevels
{
public:
    ExpLevels() = default;
    // The thresholds as they stand, for levels computed without a document.
    explicit ExpLevels(std::vector<int> thresholds) : thresholds_(std::move(thresholds)) {}

    // From the "l" values of the children of "exp_levels", each times exp_k (its integer part);
    // a document without the node gives an empty table.
    static ExpLevels from_document(const lumo::xml::Document& skills, float exp_k);

    // The count of thresholds not above the experience, continued past the table. A table whose
    // last step does not rise gives no levels beyond it.
    int level_for(int experience) const;
    // The experience at which the level begins: 0 for levels up to 0.
    int threshold_for(int level) const;

    const std::vector<int>& thresholds() const { return thresholds_; }

private:
    // t[n-1] - t[n-2] (or t[0] alone); 0 for an empty table.
    int last_step() const;

    std::vector<int> thresholds_;
};

} // namespace tavok::sunvale
