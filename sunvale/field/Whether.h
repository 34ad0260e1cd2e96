#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo
{
class LumoPropertyHolder;
} // namespace tavok::lumo

namespace tavok::sunvale
{

// The weather's factors on three rates of the farm, by weather kind (0 normal, 1 sun, 2 rain):
// a plant's product delay, how long its water lasts, and the delay between groups of pests.
// Read from the common properties and kept in step with them; never saved.
class Whether
{
public:
    Whether();
    ~Whether();
    Whether(const Whether&) = delete;
    Whether& operator=(const Whether&) = delete;

    // A kind outside 0..2 throws std::out_of_range.
    float product_k(int kind) const { return product_.at(static_cast<std::size_t>(kind)); }
    float hungry_k(int kind) const { return hungry_.at(static_cast<std::size_t>(kind)); }
    float bug_arrive_k(int kind) const { return bug_arrive_.at(static_cast<std::size_t>(kind)); }
    // "bug_arrive", "hungry" or "product"; any other name throws "Unknown whether k type".
    const std::vector<float>& coefficients(const std::string& name) const;

private:
    void bind(lumo::LumoPropertyHolder& holder, std::size_t kind);

    std::vector<float> product_;
    std::vector<float> hungry_;
    std::vector<float> bug_arrive_;
    std::unique_ptr<lumo::LumoPropertyHolder> rain_holder_;
    std::unique_ptr<lumo::LumoPropertyHolder> sun_holder_;
    std::unique_ptr<lumo::LumoPropertyHolder> normal_holder_;
};

} // namespace tavok::sunvale
