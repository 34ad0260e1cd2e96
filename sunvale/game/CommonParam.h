#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo
{
class LumoPropertyHolder;
}

namespace tavok::sunvale
{

// The start values of a new game and the bouquet price factor, from "root/common" of the common
// property set, kept in step with later edits while the holder lives.
class CommonParam
{
public:
    CommonParam();
    ~CommonParam();
    CommonParam(const CommonParam&) = delete;
    CommonParam& operator=(const CommonParam&) = delete;

    // The singleton, built on first use.
    static CommonParam& instance();
    // Drops the singleton, so that its next use reads the property set anew.
    static void destroy_instance();

    int gold_at_start() const { return gold_at_start_; }
    const std::vector<std::string>& vegetations_at_start() const { return vegetations_at_start_; }
    int water_at_start() const { return water_at_start_; }
    float bouquet_price_k() const { return bouquet_price_k_; }

    // Stops following the property set; the values keep their last reading.
    void release_holder();

private:
    void on_vegetations_changed(const std::string& text);

    int gold_at_start_ = 0;
    std::vector<std::string> vegetations_at_start_;
    int water_at_start_ = 5;
    float bouquet_price_k_ = 1.3f;
    std::unique_ptr<lumo::LumoPropertyHolder> holder_;
};

} // namespace tavok::sunvale
