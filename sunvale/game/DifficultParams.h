#pragma once

#include <array>
#include <memory>

namespace tavok::lumo
{
class LumoPropertyHolder;
}

namespace tavok::sunvale
{

// The coefficients of each difficulty, read from "root/difficult/dif_<i>_<name>" of the common
// property set and kept in step with later edits. The program start builds one and installs it
// while the main loop runs.
class DifficultParams
{
public:
    static constexpr int count = 2;

    DifficultParams();
    ~DifficultParams();
    DifficultParams(const DifficultParams&) = delete;
    DifficultParams& operator=(const DifficultParams&) = delete;

    // The installed table, or null outside the main loop.
    static DifficultParams* instance();
    static void set_instance(DifficultParams* params);

    int current() const { return current_; }
    void set_current(int index) { current_ = index; }

    // The current difficulty's entries; 1.0 when the index lies outside the table.
    float buy_price_k() const { return entry(buy_price_); }
    float sell_price_k() const { return entry(sell_price_); }
    float bug_life_k() const { return entry(bug_life_); }
    float pour_count_k() const { return entry(pour_count_); }
    float exp_k() const { return entry(exp_k_); }

    // Installs a table for the life of the scope, clearing it again however the scope is left.
    class Installed
    {
    public:
        explicit Installed(DifficultParams& params) { set_instance(&params); }
        ~Installed() { set_instance(nullptr); }
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;
    };

private:
    using Table = std::array<float, count>;

    float entry(const Table& table) const;

    int current_ = 0;
    Table buy_price_{1.0f, 1.0f};
    Table sell_price_{1.0f, 1.0f};
    Table bug_life_{1.0f, 1.0f};
    Table pour_count_{1.0f, 1.0f};
    Table exp_k_{1.0f, 1.0f};
    std::array<std::unique_ptr<lumo::LumoPropertyHolder>, count> holders_;
};

// The experience coefficient of the installed table, 1.0 without one.
float current_exp_k();

} // namespace tavok::sunvale
