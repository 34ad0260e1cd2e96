/*
 * Passes the overlay's public operations on to the widget in impl_, which holds the holders, the
 * listeners and the move history. activate() puts that widget into the running application's
 * widget tree and deactivate() takes it out; both check the active flag, so a repeated call
 * changes nothing. Holders are kept as plain pointers, so one has to be unregistered before it is
 * destroyed.
 */
#include "lumo/editor/LumoVisualHoldersManager.h"

#include "lumo/editor/LumoVisualHoldersEventListener.h"
#include "lumo/editor/LumoVisualHoldersManager_Impl.h"
#include "zest/app/ZestAppBase.h"
#include "zest/widget/WidgetManager.h"

#include <algorithm>

namespace tavok::lumo
{
namespace
{
// Main thread only, like the input that reads it.
LumoVisualHoldersManager* g_instance = nullptr;
} // namespace

LumoVisualHoldersManager* LumoVisualHoldersManager::instance()
{
    return g_instance;
}

void LumoVisualHoldersManager::set_instance(LumoVisualHoldersManager* manager)
{
    // Stored without taking ownership; null leaves the program without a global overlay.
    g_instance = manager;
}

LumoVisualHoldersManager::LumoVisualHoldersManager() : impl_(std::make_unique<Impl>()) {}

LumoVisualHoldersManager::~LumoVisualHoldersManager()
{
    // The widget tree does not own the overlay: take it out before it goes.
    deactivate();
}

void LumoVisualHoldersManager::register_holder(RectanglePropertyHolderBase* holder)
{
    // For a holder already in the list this also drops its listeners and its part in the undo
    // history. For a new one it returns early, so listeners added before the first registration
    // stay.
    unregister_holder(holder);
    impl_->holders.push_back(holder);
}

void LumoVisualHoldersManager::unregister_holder(RectanglePropertyHolderBase* holder)
{
    const auto found = std::find(impl_->holders.begin(), impl_->holders.end(), holder);
    if (found == impl_->holders.end())
        return;
    impl_->forget_holder(holder);
    impl_->holders.erase(found);
}

const std::vector<RectanglePropertyHolderBase*>& LumoVisualHoldersManager::holders() const
{
    return impl_->holders;
}

void LumoVisualHoldersManager::add_event_listener(RectanglePropertyHolderBase* holder,
                                                  std::shared_ptr<LumoVisualHoldersEventListener> listener)
{
    if (!listener)
        return;
    // A listener that joins while Ctrl is held must not wait for the next press; the Shift flag is
    // refreshed at the next key down.
    listener->set_ctrl_pressed(impl_->ctrl_pressed);
    impl_->listeners[holder].push_back(std::move(listener));
}

std::vector<std::shared_ptr<LumoVisualHoldersEventListener>>
LumoVisualHoldersManager::listeners(const RectanglePropertyHolderBase* holder) const
{
    const auto found = impl_->listeners.find(holder);
    return found == impl_->listeners.end() ? std::vector<std::shared_ptr<LumoVisualHoldersEventListener>>{}
                                           : found->second;
}

void LumoVisualHoldersManager::activate()
{
    Zest::ZestAppBase* app = Zest::gApp;
    if (impl_->active || !app || !app->widgetManager)
        return;
    impl_->Resize(0, 0, app->width, app->height);
    app->widgetManager->AddWidget(impl_.get());
    // Set before on_activated() tells the listeners of the selection, so is_active() already
    // answers true to them.
    impl_->active = true;
    app->widgetManager->SetFocus(impl_.get());
    impl_->on_activated();
}

void LumoVisualHoldersManager::deactivate()
{
    if (!impl_->active)
        return;
    if (impl_->mParent)
        impl_->mParent->RemoveWidget(impl_.get());
    impl_->active = false;
    impl_->on_deactivated();
}

bool LumoVisualHoldersManager::is_active() const
{
    return impl_->active;
}

const std::vector<std::shared_ptr<LumoVisualHoldersManager::MoveRecord>>&
LumoVisualHoldersManager::undo_list() const
{
    return impl_->undo_list;
}

const std::vector<std::shared_ptr<LumoVisualHoldersManager::MoveRecord>>&
LumoVisualHoldersManager::redo_list() const
{
    return impl_->redo_list;
}

bool visual_holders_active()
{
    return g_instance && g_instance->is_active();
}

} // namespace tavok::lumo
