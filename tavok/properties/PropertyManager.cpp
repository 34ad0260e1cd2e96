/*
 * Keeps named property sets in memory and moves them to and from one binary file. open clears the
 * sets, loads the file and lowers modified_, which adding, removing or changing raises again;
 * save_if_modified or the destructor then writes. Sets enter through add_properties, with an
 * event, or through adopt_loaded, without one, and leave through remove_properties, which first
 * unbinds their holders. Holders and listeners are registered as plain pointers, so they must be
 * removed before they die.
 */
#include "tavok/properties/PropertyManager.h"

#include "platform/files/AtomicFileReplace.h"
#include "tavok/fs/Folders.h"
#include "tavok/fs/OpenMode.h"
#include "tavok/io/Failure.h"
#include "tavok/io/IFStream.h"
#include "tavok/io/OFStream.h"
#include "tavok/io/ValueOperators.h"
#include "tavok/log/LogChannel.h"
#include "tavok/properties/Properties.h"
#include "tavok/properties/PropertyHolder.h"
#include "tavok/properties/PropertyManagerEvents.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace tavok::properties
{

PropertyManager::PropertyManager() = default;

PropertyManager::~PropertyManager()
{
    save_on_destruction();
    // Holders and sets that outlive the manager must not reach back into it.
    for (PropertyHolder* holder : holders_)
    {
        holder->manager_ = nullptr;
        holder->set_ = nullptr;
    }
    for (const auto& [name, set] : sets_)
        set->manager_ = nullptr;
}

void PropertyManager::save_on_destruction()
{
    if (read_only_ || !modified_ || file_name_.empty())
        return;
    try
    {
        // save_binary logs write errors itself; what arrives here was thrown outside its try
        // block, for instance while the temporary file was opened.
        save_binary(file_name_);
    }
    catch (const std::exception& error)
    {
        // Nothing may leave a destructor.
        default_error_log.line_named("tavok.properties")
            << "property file \"" << file_name_ << "\" not saved: " << error.what();
    }
}

void PropertyManager::load(const char* file_name)
{
    load_binary(file_name ? file_name : "");
}

void PropertyManager::save(const char* file_name)
{
    save_binary(file_name ? file_name : "");
}

void PropertyManager::save_binary(const std::string& file_name) const
{
    // The sets go to a temporary file first, so that a failure midway keeps the old file.
    platform::AtomicFileReplace replace(file_name);
    io::OFStream out(replace.temp_path(), open_mode::out | open_mode::trunc | open_mode::binary);
    try
    {
        // Layout: a zero, the set count, then for each set its name, its property count and the
        // name and value pairs; load_binary reads the same order. One set "a" with x = 1 gives 0,
        // 1, "a", 1, "x", "1". Link marks are not stored.
        out << int32_t{0} << static_cast<int32_t>(sets_.size());
        for (const auto& [name, set] : sets_)
        {
            out << name << static_cast<int32_t>(set->property_list().size());
            for (const auto& property : set->property_list())
                out << property->name() << property->value();
        }
        out.close();
    }
    catch (const std::exception& error)
    {
        default_error_log.line_named("tavok.properties")
            << "property file \"" << file_name << "\" not saved: " << error.what();
        return;
    }
    if (!replace.commit())
        default_error_log.line_named("tavok.properties")
            << "property file \"" << file_name << "\" not saved: cannot replace it";
}

void PropertyManager::load_binary(const std::string& file_name)
{
    try
    {
        io::IFStream in;
        try
        {
            in.open(file_name, open_mode::in | open_mode::binary);
        }
        catch (const io::Failure&)
        {
            // A file that is not there is the caller's business; one that is there is damaged.
            if (!file_exists(file_name))
                throw;
            // Thrown as a Failure so that the outer handler treats the file as damaged; for a
            // missing file, the rethrow above passes through that handler to the caller.
            throw io::Failure("bad stream header");
        }
        int32_t reserved = 0;
        int32_t set_count = 0;
        in >> reserved >> set_count;
        if (set_count < 0)
            throw io::Failure("negative set count");
        for (int32_t s = 0; s < set_count; ++s)
        {
            std::string set_name;
            int32_t property_count = 0;
            in >> set_name >> property_count;
            if (property_count < 0)
                throw io::Failure(("negative property count in set \"" + set_name + "\"").c_str());
            // The set is entered before its properties are read, so a damaged file leaves some
            // sets here until the handler clears them. Of two sets with the same name, the later
            // one stays.
            Properties& set = adopt_loaded(std::make_shared<Properties>(set_name));
            for (int32_t p = 0; p < property_count; ++p)
            {
                std::string name;
                std::string value;
                in >> name >> value;
                set.add_property(std::make_shared<Property>(name, value));
            }
        }
        if (in.can_hold(1))
            throw io::Failure("data after the last set");
        in.close();
    }
    catch (const io::Failure& error)
    {
        if (!file_exists(file_name))
            throw;
        // A damaged file is kept aside for a look, never read again or deleted.
        clear();
        std::string aside;
        const bool kept = platform::set_aside_damaged_file(file_name, &aside);
        default_error_log.line_named("tavok.properties")
            << "property file \"" << file_name << "\" is damaged (" << error.what() << ")"
            << (kept ? "; kept as \"" + aside + "\"" : std::string("; it could not be set aside"));
    }
}

void PropertyManager::open(const std::string& file_name)
{
    // Remembered before loading, so the name is kept for a later save even when load throws.
    file_name_ = file_name;
    clear();
    load(file_name.c_str());
    // clear and adopt_loaded have raised the flag. After a damaged binary file the manager is
    // empty and unmodified, so save_if_modified writes nothing until something changes.
    modified_ = false;
}

void PropertyManager::save_if_modified()
{
    if (!read_only_ && modified_ && !file_name_.empty())
        save(file_name_.c_str());
    modified_ = false;
}

Properties* PropertyManager::find_properties(const std::string& name) const
{
    const auto it = sets_.find(name);
    return it == sets_.end() ? nullptr : it->second.get();
}

Properties* PropertyManager::create_properties(const std::string& name)
{
    auto set = std::make_shared<Properties>(name);
    Properties* created = set.get();
    add_properties(std::move(set));
    return created;
}

void PropertyManager::add_properties(std::shared_ptr<Properties> set)
{
    if (set->manager_)
        set->manager_->remove_properties(set->name());
    // Holders of a set replaced by name must not keep the old one.
    remove_properties(set->name());
    set->manager_ = this;
    Properties& added = *set;
    // std::move only casts, so set->name() can still be read for the key; the assignment then
    // empties set, which is why the listeners get added.
    sets_[set->name()] = std::move(set);
    modified_ = true;
    for (PropertyManagerEvents* listener : listeners_)
        listener->on_properties_added(added);
}

Properties& PropertyManager::adopt_loaded(std::shared_ptr<Properties> set)
{
    remove_properties(set->name());
    set->manager_ = this;
    Properties& adopted = *set;
    sets_[set->name()] = std::move(set);
    modified_ = true;
    return adopted;
}

void PropertyManager::remove_properties(const std::string& name)
{
    const auto it = sets_.find(name);
    if (it == sets_.end())
        return;
    // This copy keeps the set alive past the erase. name may refer to the erased map key, as it
    // does when clear calls, so it must not be read after that.
    const std::shared_ptr<Properties> set = it->second;
    for (PropertyHolder* holder : holders_)
    {
        // Holders are not bound again when a set of the same name returns: one bound to "window"
        // before open gives its defaults afterwards.
        if (holder->set_ == set.get())
            holder->set_ = nullptr;
    }
    set->unlink_all();
    set->manager_ = nullptr;
    sets_.erase(it);
    modified_ = true;
}

void PropertyManager::clear()
{
    while (!sets_.empty())
        remove_properties(sets_.begin()->first);
}

void PropertyManager::add_holder(PropertyHolder& holder)
{
    holders_.insert(&holder);
    for (PropertyManagerEvents* listener : listeners_)
        listener->on_holder_added(holder);
}

void PropertyManager::remove_holder(PropertyHolder& holder)
{
    holders_.erase(&holder);
    // When ~PropertyHolder calls this, the derived part of the holder is already gone, so
    // listeners may use just the base.
    for (PropertyManagerEvents* listener : listeners_)
        listener->on_holder_removed(holder);
}

void PropertyManager::add_listener(PropertyManagerEvents& listener)
{
    listeners_.insert(&listener);
}

void PropertyManager::remove_listener(PropertyManagerEvents& listener)
{
    listeners_.erase(&listener);
}

void PropertyManager::on_property_changed(Property& property)
{
    for (PropertyManagerEvents* listener : listeners_)
        listener->on_property_changed(property);
    // Raised after the listeners, so is_modified may still be false while they run.
    modified_ = true;
}

} // namespace tavok::properties
