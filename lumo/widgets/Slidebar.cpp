/*
 * Ties a framework slider running from 0 to 1 to callers that count in whole percent. Each bar
 * takes an id from the shared registry and can be found there for as long as its entry_ lives. The
 * shared listener uses that id to reach report, which converts the value and calls the callback.
 */
#include "lumo/widgets/Slidebar.h"

#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "tavok/error/ReportThrow.h"
#include "zest/widget/WidgetContainer.h"

namespace tavok::lumo
{
namespace
{

Zest::Image* thumb_image(const std::string& path)
{
    const std::string id = path + "/thumb";
    Skin* look = skin();
    // The path constructor calls this before its body runs, so a missing skin ends construction
    // here and the body can use the skin unchecked.
    if (!look)
        throw_runtime_error(SourceLocation::here(), ("Image resource not found: " + id).c_str());
    return look->image(id);
}

Zest::Image* track_image(const std::string& path)
{
    Skin* look = skin();
    return look ? look->image_or_null(path + "/track") : nullptr;
}

} // namespace

SlidebarRegistry& slidebar_registry()
{
    static SlidebarRegistry registry;
    return registry;
}

// The inner constructor gets a null parent, so the bar is added once, after it has been placed and
// sized. As that constructor has finished by then, an exception in this body still runs the
// destructor.
Slidebar::Slidebar(Zest::WidgetContainer* parent, const std::string& properties_path)
    : Slidebar(nullptr, track_image(properties_path), thumb_image(properties_path))
{
    path_ = properties_path;
    Skin* look = skin();
    const math::Point2<int> position = look->position(path_);
    const math::Dimensions2<int> size = look->dimensions(path_);
    Resize(position.x(), position.y(), size.width(), size.height());
    if (parent)
        parent->AddWidget(this);
}

Slidebar::Slidebar(Zest::WidgetContainer* parent, Zest::Image* track, Zest::Image* thumb)
    : Slider(track, thumb, slidebar_registry().take_id(), &slidebar_registry().listener()),
      entry_(slidebar_registry(), mId, this)
{
    if (parent)
        parent->AddWidget(this);
}

Slidebar::~Slidebar()
{
    // The container may have let the bar go already (a control that was destroyed first).
    if (mParent)
        mParent->RemoveWidget(this);
}

void Slidebar::set_value(float value)
{
    SetValue(static_cast<double>(value));
}

void Slidebar::set_value_percent(int percent)
{
    // Dividing by 100.0 keeps the fraction: 29 gives 0.29, where an integer division would give 0.
    SetValue(percent / 100.0);
}

int Slidebar::to_percent(double value)
{
    // 0.29 * 100 is 28.999999999999996 in binary, and a float 0.89 gives 88.9999986: a product
    // this close below a whole number is that number, or a bar set to 29 % would read 28 %.
    constexpr double representation_error = 1e-5;
    return static_cast<int>(value * 100.0 + representation_error);
}

int Slidebar::value_percent() const
{
    return to_percent(mVal);
}

void Slidebar::add_value_listener(ValueCallback callback)
{
    on_value_ = std::move(callback);
}

void Slidebar::report(double value)
{
    if (on_value_)
    {
        // The copy keeps the function alive during the call, even if the callback replaces itself
        // through add_value_listener.
        const ValueCallback callback = on_value_;
        callback(to_percent(value));
    }
}

} // namespace tavok::lumo
