#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

namespace tavok::properties
{

class Properties;
class Property;
class PropertyHolder;
class PropertyManagerEvents;

// Owns the property sets of one property file and the registry of holders bound to them.
// The base class keeps the file as a binary object stream; derived managers choose
// another file form by overriding load and save.
class PropertyManager
{
public:
    using SetMap = std::map<std::string, std::shared_ptr<Properties>>;

    PropertyManager();
    // Writes the binary file first when modified, not read-only and named.
    virtual ~PropertyManager();

    PropertyManager(const PropertyManager&) = delete;
    PropertyManager& operator=(const PropertyManager&) = delete;

    // Reads the file into the sets; a failed read leaves the manager empty.
    virtual void load(const char* file_name);
    // Writes the sets to the file; a failed write leaves the previous file as it was.
    virtual void save(const char* file_name);

    // Forgets all sets, loads the file and remembers its name; the result is unmodified.
    void open(const std::string& file_name);
    // Saves under the remembered name when modified and writable; clears the modified flag.
    void save_if_modified();

    void set_read_only() { read_only_ = true; }
    bool is_read_only() const { return read_only_; }
    bool is_modified() const { return modified_; }
    void set_modified() { modified_ = true; }
    const std::string& file_name() const { return file_name_; }

    // Sets by name; the order is the saving order.
    const SetMap& property_sets() const { return sets_; }
    Properties* find_properties(const std::string& name) const;
    // A new empty set of that name, added to this manager.
    Properties* create_properties(const std::string& name);
    // Takes the set over from the manager it belonged to; a set of the same name is removed.
    void add_properties(std::shared_ptr<Properties> set);
    // Unbinds the set's holders, drops its links and takes it out of the manager.
    void remove_properties(const std::string& name);
    // Removes every set.
    void clear();

    void add_holder(PropertyHolder& holder);
    void remove_holder(PropertyHolder& holder);
    const std::set<PropertyHolder*>& holders() const { return holders_; }

    void add_listener(PropertyManagerEvents& listener);
    void remove_listener(PropertyManagerEvents& listener);

    // Called by the sets for every set a change passes through.
    void on_property_changed(Property& property);

protected:
    // Enters a set read from a file: no event, replacing a set of the same name.
    Properties& adopt_loaded(std::shared_ptr<Properties> set);

private:
    // The binary form, kept apart from the virtual slots so that the destructor can use it.
    void save_binary(const std::string& file_name) const;
    void load_binary(const std::string& file_name);
    void save_on_destruction();

    SetMap sets_;
    bool modified_ = false;
    bool read_only_ = false;
    std::string file_name_;
    std::set<PropertyManagerEvents*> listeners_;
    std::set<PropertyHolder*> holders_;
};

} // namespace tavok::properties
