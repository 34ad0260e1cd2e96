/*
 * Implements a control as the owner of a Control_Impl_, the widget that sits in the Zest tree and
 * holds position, size and flags. A control inside another is linked twice, by the widget's
 * mParent and by impl_->parent, and add_child and remove_from_parent change both together. The
 * setters share one path: compare with the present state, let an adjust function have its say
 * where there is one, change the widget, then notify. Controls with a properties path take their
 * layout from the skin and may then follow property changes through the same setters.
 */
#include "lumo/controls/Control.h"

#include "lumo/controls/Control_Impl_.h"
#include "lumo/controls/Tooltip.h"
#include "lumo/properties/ControlPropertyHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/widget/WidgetManager.h"

#include <cstdint>

namespace tavok::lumo
{
namespace
{
// One switch for all controls, off until set_property_binding_enabled turns it on.
bool property_binding = false;

// The flags of a walk outside the widget manager's own walks.
constexpr uint32_t default_walk_flags = Zest::WidgetFlag_Update | Zest::WidgetFlag_Draw |
                                        Zest::WidgetFlag_Clip | Zest::WidgetFlag_AllowMouse |
                                        Zest::WidgetFlag_AllowFocus;

// The end is exclusive: start 100 and length 50 take 100 to 149. The 64-bit type keeps start +
// length from overflowing for int coordinates.
bool inside(int64_t value, int64_t start, int64_t length)
{
    return value >= start && value < start + length;
}

// Puts back what draw_at changed, also when drawing throws.
class DrawAtRestore
{
public:
    // The flags are copied and the state pushed before draw_at touches either. One pop must match
    // this push, hence no copying.
    DrawAtRestore(Zest::Widget& widget, Zest::Graphics& graphics)
        : widget_(widget), graphics_(graphics), saved_(widget.mWidgetFlagsMod)
    {
        graphics_.PushState();
    }
    ~DrawAtRestore()
    {
        graphics_.PopState();
        widget_.mWidgetFlagsMod = saved_;
    }
    DrawAtRestore(const DrawAtRestore&) = delete;
    DrawAtRestore& operator=(const DrawAtRestore&) = delete;

private:
    Zest::Widget& widget_;
    Zest::Graphics& graphics_;
    Zest::FlagChange saved_;
};
} // namespace

// The widget keeps a reference to this control, through which control_from_widget finds the way
// back.
Control::Control() : impl_(std::make_unique<Control_Impl_>(*this)) {}

// The delegated constructor has finished by the time the body runs, so impl_ exists, and the
// destructor still runs if load_layout throws.
Control::Control(const std::string& properties_path) : Control()
{
    impl_->properties_path = properties_path;
    load_layout();
}

// The layout is loaded before the control joins its parent, so on_child_added finds it placed and
// sized. A null parent leaves it unattached.
Control::Control(Control* parent, const std::string& properties_path) : Control(properties_path)
{
    if (parent)
        parent->add_child(this);
}

Control::~Control()
{
    remove_from_parent();
    // A widget placed straight into a container (a screen root, a popup) leaves it too, and
    // children are let go so that none points back at this control.
    if (impl_->mParent)
        impl_->mParent->RemoveWidget(impl_.get());
    // Takes the front child until none is left, as each removal changes the list. Children are
    // detached here, not deleted; widgets that are no controls have no second link to clear.
    while (!impl_->mWidgets.empty())
    {
        Zest::Widget* child = impl_->mWidgets.front();
        if (Control* control = control_from_widget(child))
            control->impl_->parent = nullptr;
        impl_->RemoveWidget(child);
    }
}

// Tests the rectangle first, then the mask if there is one. A control at (100, 50) sized 40 by 20
// takes (139, 69) but not (140, 69).
bool Control::hit_test(const math::Point2<int>& point) const
{
    const math::Point2<int> origin = absolute_position();
    if (!inside(point.x(), origin.x(), impl_->mWidth) || !inside(point.y(), origin.y(), impl_->mHeight))
        return false;
    Zest::MemoryImage* mask = impl_->mask.get();
    if (!mask)
        return true;
    // The mask may be smaller than the control: outside it nothing is hit.
    const int x = point.x() - origin.x();
    // The rectangle test has passed, so x and y are not negative and only the upper bounds need
    // checking.
    const int y = point.y() - origin.y();
    if (x >= mask->GetWidth() || y >= mask->GetHeight())
        return false;
    const uint32_t* bits = mask->GetBits();
    if (!bits)
        return false;
    // Rows lie one after another: in a mask 32 wide, (5, 2) is pixel 2 * 32 + 5 = 69.
    const uint32_t pixel =
        bits[static_cast<size_t>(y) * static_cast<size_t>(mask->GetWidth()) + static_cast<size_t>(x)];
    // The top byte is alpha; any value but 0 counts as a hit, however faint.
    return (pixel >> 24) != 0;
}

std::shared_ptr<Tooltip> Control::tooltip() const
{
    return impl_->tooltip;
}

EventAcceptance Control::accepts_event(const events::Event*)
{
    return {};
}

EventProcessing Control::process_event(const events::Event*)
{
    return {};
}

void Control::add_child(Control* child)
{
    // Leaves the old parent first, so a widget is never in two containers; adding a child again to
    // the same parent moves it to a new place in the list.
    child->remove_from_parent();
    impl_->AddWidget(child->impl_.get());
    child->impl_->parent = this;
    on_child_added();
}

Control* Control::parent() const
{
    return impl_->parent;
}

// Covers only a parent that is a control. A widget placed straight into a container has a null
// parent here and is taken out by the destructor.
void Control::remove_from_parent()
{
    Control* parent = impl_->parent;
    if (!parent)
        return;
    parent->impl_->RemoveWidget(impl_.get());
    impl_->parent = nullptr;
}

// Null for a null pointer and for widgets that do not belong to a control.
Control* Control::control_from_widget(Zest::WidgetContainer* widget)
{
    auto* impl = dynamic_cast<Control_Impl_*>(widget);
    return impl ? &impl->owner : nullptr;
}

const std::string& Control::properties_path() const
{
    return impl_->properties_path;
}

bool Control::is_multi_instance() const
{
    return impl_->multi_instances;
}

bool Control::is_visible() const
{
    return impl_->mVisible;
}

void Control::set_visible(bool visible)
{
    // Without a change there is no notification, so on_visibility_changed can rely on a real
    // switch.
    if (visible == is_visible())
        return;
    impl_->SetVisible(visible);
    on_visibility_changed();
}

bool Control::is_enabled() const
{
    return !impl_->mDisabled;
}

void Control::set_enabled(bool enabled)
{
    if (enabled == is_enabled())
        return;
    impl_->SetDisabled(!enabled);
    on_enabled_changed();
}

void Control::set_hand_cursor()
{
    impl_->mDoFinger = true;
}

void Control::clear_hand_cursor()
{
    impl_->mDoFinger = false;
}

void Control::mark_dirty()
{
    impl_->MarkDirty();
}

void Control::mark_area_dirty(const math::Rect<int>& area)
{
    impl_->MarkRectDirty(Zest::Rect(area.min().x(), area.min().y(), area.width(), area.height()));
}

math::Point2<int> Control::position() const
{
    return {impl_->mX, impl_->mY};
}

math::Point2<int> Control::absolute_position() const
{
    const Zest::WidgetPoint point = impl_->GetAbsolutePosition();
    return {point.x, point.y};
}

math::Dimensions2<int> Control::dimensions() const
{
    return {impl_->mWidth, impl_->mHeight};
}

void Control::set_position(const math::Point2<int>& position)
{
    if (position == this->position())
        return;
    math::Point2<int> adjusted = position;
    adjust_position(adjusted);
    // Compared again because adjust_position may lead back to where the control is; then nothing
    // moves and nobody is notified.
    if (adjusted == this->position())
        return;
    impl_->Move(adjusted.x(), adjusted.y());
    on_position_changed();
}

void Control::set_dimensions(const math::Dimensions2<int>& dimensions)
{
    // Negative sizes become 0 before adjust_dimensions sees them: (-5, 20) is taken as (0, 20).
    math::Dimensions2<int> adjusted(std::max(dimensions.width(), 0), std::max(dimensions.height(), 0));
    if (adjusted == this->dimensions())
        return;
    adjust_dimensions(adjusted);
    if (adjusted == this->dimensions())
        return;
    impl_->Resize(impl_->mX, impl_->mY, adjusted.width(), adjusted.height());
    on_dimensions_changed();
}

void Control::center_in_parent()
{
    const Control* parent = impl_->parent;
    if (!parent)
        return;
    const math::Dimensions2<int> outer = parent->dimensions();
    const math::Dimensions2<int> inner = dimensions();
    // Relative to the parent: 300 wide in 800 gives x = 250. A control larger than its parent gets
    // a negative position, 131 in 100 giving -15.
    set_position({(outer.width() - inner.width()) / 2, (outer.height() - inner.height()) / 2});
}

// Treats the skin's position as an anchor and shifts x by the control's width: with x 400 and
// width 100, "center" gives 350, "right" 300, and other values leave 400. It starts from the skin,
// not the present position, so repeating it does not add up. Call it again after a change of
// width.
void Control::apply_alignment(const std::string& properties_path)
{
    Skin* look = skin();
    if (!look || !look->attribute_exist(properties_path, "align") ||
        !look->attribute_exist(properties_path, "position"))
        return;
    math::Point2<int> aligned = look->position(properties_path);
    const std::string align = look->string_value(properties_path, "align");
    if (align == "center")
        aligned.set_x(aligned.x() - impl_->mWidth / 2);
    else if (align == "right")
        aligned.set_x(aligned.x() - impl_->mWidth);
    set_position(aligned);
}

void Control::apply_alignment()
{
    apply_alignment(impl_->properties_path);
}

void Control::set_mask_image(Zest::Image* image)
{
    if (!image)
    {
        impl_->mask.reset();
        return;
    }
    // The image is drawn into a memory copy whose pixels hit_test can read. The old mask is
    // replaced only once the new one is complete.
    auto mask = std::make_unique<Zest::MemoryImage>();
    mask->Create(image->GetWidth(), image->GetHeight());
    Zest::Graphics graphics(mask.get());
    graphics.DrawImage(image, 0, 0);
    impl_->mask = std::move(mask);
}

void Control::draw_at(Zest::Graphics* graphics, int x, int y)
{
    if (!is_visible())
        return;
    const DrawAtRestore restore(*impl_, *graphics);
    // Draw is added and also taken out of the removed flags, so an earlier modification cannot
    // suppress this drawing.
    impl_->mWidgetFlagsMod.add |= Zest::WidgetFlag_Draw;
    impl_->mWidgetFlagsMod.remove &= ~static_cast<uint32_t>(Zest::WidgetFlag_Draw);
    // Set, not added: x and y replace the translation the graphics had, until the restore pops it.
    graphics->mTransX = static_cast<float>(x);
    graphics->mTransY = static_cast<float>(y);
    Zest::ModalFlagState state;
    // Inside a widget manager the flags of its current walk apply; a control without one needs the
    // defaults.
    state.aboveFlags =
        impl_->mWidgetManager ? impl_->mWidgetManager->CurrentWidgetFlags() : default_walk_flags;
    state.belowFlags = state.aboveFlags;
    state.pastModal = true;
    impl_->DrawAll(&state, graphics);
}

void Control::set_tooltip(std::shared_ptr<Tooltip> tooltip)
{
    impl_->tooltip = std::move(tooltip);
}

// Climbs from the control itself through the widget parents, passing containers that are no
// controls. The nearest screen decides: a top screen further up does not count. Null or no screen
// gives false.
bool Control::is_on_top_screen(const Control* control)
{
    for (Zest::WidgetContainer* widget = control ? control->impl_.get() : nullptr; widget;
         widget = widget->mParent)
    {
        const Control* owner = control_from_widget(widget);
        const ScreenRole role = owner ? owner->screen_role() : ScreenRole::none;
        if (role != ScreenRole::none)
            return role == ScreenRole::top;
    }
    return false;
}

void Control::set_property_binding_enabled(bool enabled)
{
    property_binding = enabled;
}

bool Control::property_binding_enabled()
{
    return property_binding;
}

void Control::load_layout()
{
    const std::string& path = impl_->properties_path;
    if (path.empty())
        return;
    if (Skin* look = skin())
    {
        set_position(look->position(path));
        set_dimensions(look->dimensions(path));
        impl_->multi_instances = look->bool_value(path, "multi_instances");
    }
    // Such controls keep the skin's layout and get no property holder.
    if (impl_->multi_instances)
        return;
    // The present layout is handed over as the starting values. The updaters capture this, so the
    // holder must not outlive the control; impl_ owns it. Changes go through the setters and are
    // adjusted and notified like any other.
    impl_->property_holder = std::make_unique<ControlPropertyHolder>(*this, path);
    impl_->property_holder->get_point("position", position(),
                                      properties::make_property_updater<const math::Point2<int>&>(
                                          [this](const math::Point2<int>& point) { set_position(point); }));
    impl_->property_holder->get_dimensions("dimensions", dimensions(),
                                           properties::make_property_updater<const math::Dimensions2<int>&>(
                                               [this](const math::Dimensions2<int>& size)
                                               { set_dimensions(size); }));
}

} // namespace tavok::lumo
