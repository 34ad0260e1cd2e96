#pragma once

#include "zest/widget/Widget.h"

#include <memory>
#include <string>

namespace Zest
{
class MemoryImage;
}

namespace tavok::lumo
{

class Control;
class ControlPropertyHolder;
class Tooltip;

// The widget behind a control: it carries the framework's state and forwards the framework's
// calls to the owning control's hooks.
class Control_Impl_ : public Zest::Widget
{
public:
    explicit Control_Impl_(Control& owner);
    ~Control_Impl_() override;

    void Update() override;
    void Draw(Zest::Graphics* graphics) override;
    void MouseMove(int x, int y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseDownButton(int x, int y, int button, int clicks) override;
    void MouseUpButton(int x, int y, int button, int clicks) override;

    Control& owner;
    std::string properties_path;
    Control* parent = nullptr;
    // Declared in reverse of their release order: holder, mask, tooltip.
    std::shared_ptr<Tooltip> tooltip;
    std::unique_ptr<Zest::MemoryImage> mask;
    std::unique_ptr<ControlPropertyHolder> property_holder;
    bool multi_instances = false;
};

} // namespace tavok::lumo
