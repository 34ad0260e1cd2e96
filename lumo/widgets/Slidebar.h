#pragma once

#include "lumo/widgets/Listener.h"
#include "lumo/widgets/WidgetRegistry.h"
#include "zest/widget/Slider.h"

#include <functional>
#include <string>

namespace Zest
{
class Image;
class WidgetContainer;
} // namespace Zest

namespace tavok::lumo
{

class Slidebar;
using SlidebarRegistry = WidgetRegistry<Slidebar, impl::Listener>;
// Every live slide bar by id; made on first use, gone at exit.
SlidebarRegistry& slidebar_registry();

// A horizontal slider whose value the game sees in whole percent: it lives in the container it
// is given from construction to destruction and reports the value when the player lets go of it
// (and while dragging the thumb).
class Slidebar : public Zest::Slider
{
public:
    using ValueCallback = std::function<void(int percent)>;

    // The thumb is the skin's image resource path + "/thumb" (a runtime error naming it when it
    // is missing), the track path + "/track" when there is one; placed and sized from the skin
    // node of the path, then added to the parent (which may be null).
    Slidebar(Zest::WidgetContainer* parent, const std::string& properties_path);
    // Not placed; the images are not owned.
    Slidebar(Zest::WidgetContainer* parent, Zest::Image* track, Zest::Image* thumb);
    ~Slidebar() override;

    // Clamped to [0, 1]; the value callback is not told.
    void set_value(float value);
    void set_value_percent(int percent);
    int value_percent() const;
    // Replaces the value callback.
    void add_value_listener(ValueCallback callback);

    // A slider value in whole percent, truncated: 0.999 is 99.
    static int to_percent(double value);

private:
    friend class impl::Listener;

    void report(double value);

    std::string path_;
    ValueCallback on_value_;
    SlidebarRegistry::Entry entry_;
};

} // namespace tavok::lumo
