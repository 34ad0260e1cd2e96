// Routing one mouse move through the input converter over a tree of 200 controls: 10 roots of
// 19 children each, every other control accepting the move and every fourth consuming it. No
// peer library routes our controls, so the figure stands alone (the target is under 20
// microseconds on one core).
#include "lumo/controls/Control.h"
#include "lumo/controls/Control_Impl_.h"
#include "lumo/events/InputConverter.h"
#include "platform/window/MessageIds.h"
#include "zest/widget/WidgetManager.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace
{

using tavok::lumo::Control;
using tavok::lumo::EventAcceptance;
using tavok::lumo::EventProcessing;

class Busy : public Control
{
public:
    explicit Busy(int index) : accepts_(index % 2 == 0), consumes_(index % 4 == 0) {}

    EventAcceptance accepts_event(const tavok::lumo::events::Event*) override
    {
        return accepts_ ? EventAcceptance::yes() : EventAcceptance{};
    }
    EventProcessing process_event(const tavok::lumo::events::Event*) override
    {
        ++served;
        return consumes_ ? EventProcessing::yes() : EventProcessing{};
    }

    int served = 0;

private:
    bool accepts_;
    bool consumes_;
};

void BM_MouseMoveOver200Controls(benchmark::State& state)
{
    constexpr int roots = 10;
    constexpr int children = 19;
    Zest::WidgetManager manager(nullptr);
    std::vector<std::unique_ptr<Busy>> controls;
    int index = 0;
    for (int r = 0; r < roots; ++r)
    {
        controls.push_back(std::make_unique<Busy>(index++));
        Busy& root = *controls.back();
        root.set_dimensions({800, 600});
        manager.AddWidget(root.impl());
        for (int c = 0; c < children; ++c)
        {
            controls.push_back(std::make_unique<Busy>(index++));
            root.add_child(controls.back().get());
        }
    }
    tavok::lumo::InputConverter converter(manager, [] { return true; });
    int x = 0;
    for (auto _ : state)
    {
        x = (x + 1) & 0x1FF;
        converter.input(platform::msg::WM_MOUSEMOVE, 0, x | (x << 16));
    }
    benchmark::DoNotOptimize(controls.front()->served);
    state.counters["controls"] = static_cast<double>(controls.size());
}
BENCHMARK(BM_MouseMoveOver200Controls)->Unit(benchmark::kMicrosecond);

} // namespace
