#pragma once

#include <map>

namespace tavok::lumo
{

// The framework's widget listeners name a widget only by its id: a registry hands out the ids,
// finds the live widget of an id and holds the one listener all widgets of its kind share.
template <class Widget, class Listener> class WidgetRegistry
{
public:
    // Keeps a widget findable by its id for the entry's lifetime, so a widget that leaves (also
    // by an exception in its construction) is never found again.
    class Entry
    {
    public:
        Entry(WidgetRegistry& registry, int id, Widget* widget) : registry_(registry), id_(id)
        {
            registry_.widgets_[id_] = widget;
        }
        ~Entry() { registry_.widgets_.erase(id_); }
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

    private:
        WidgetRegistry& registry_;
        int id_;
    };

    // A new id, 1 first; ids are never reused.
    int take_id() { return ++counter_; }
    // Null when no live widget has the id.
    Widget* find(int id) const
    {
        const auto found = widgets_.find(id);
        return found == widgets_.end() ? nullptr : found->second;
    }
    Listener& listener() { return listener_; }

private:
    std::map<int, Widget*> widgets_;
    int counter_ = 0;
    Listener listener_;
};

} // namespace tavok::lumo
