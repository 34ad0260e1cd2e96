/*
 * Keeps the process-wide table from type names to factories and answers lookups in it. Factories
 * that share a name form a chain through hidden_: the table points to the newest, which remembers
 * the one before it. Leaving writes the table entry without comparing it, so factories of one name
 * have to leave in the reverse order of joining.
 */
#include "tavok/object/AbstractFactory.h"

#include "tavok/error/ReportThrow.h"
#include "tavok/object/FactoryExc.h"

#include <array>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace tavok
{
namespace
{

// Created by the first registration during static initialisation, and never destroyed so that
// it outlives every static factory.
std::unordered_map<std::string, AbstractFactory*>& factory_table()
{
    static auto* table = new std::unordered_map<std::string, AbstractFactory*>;
    return *table;
}

// Long namespace names that older writers spelled out, and their short forms.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kShortNames{{
    {"windows::", "win::"},
    {"graphics::", "g::"},
    {"mathematics::", "math::"},
    {"scene_graph::", "sg::"},
    {"direct3d::", "d3d::"},
}};

// Replaces every occurrence, also inside template arguments: "windows::graphics::X" becomes
// "win::g::X". The result tells find_factory whether a second lookup is worthwhile.
bool shorten_namespaces(std::string& name)
{
    bool changed = false;
    for (const auto& [from, to] : kShortNames)
    {
        // Each replacement shortens the name, so searching on from the same position comes to an
        // end.
        for (auto at = name.find(from); at != std::string::npos; at = name.find(from, at))
        {
            name.replace(at, from.size(), to);
            changed = true;
        }
    }
    return changed;
}

AbstractFactory* lookup(const std::string& name)
{
    const auto& table = factory_table();
    const auto it = table.find(name);
    return it == table.end() ? nullptr : it->second;
}

} // namespace

AbstractFactory::~AbstractFactory()
{
    unregister_factory();
}

io::Object* AbstractFactory::to_object(void*) const
{
    return nullptr;
}

void AbstractFactory::register_factory(std::string name)
{
    name_ = std::move(name);
    // A new name gets a null slot, so hidden_ stays null when there is nothing to bring back.
    auto& slot = factory_table()[name_];
    hidden_ = slot;
    slot = this;
}

void AbstractFactory::unregister_factory()
{
    // The name is cleared on leaving, so a derived class may unregister early and the destructor's
    // call then does nothing.
    if (name_.empty())
        return;
    auto& table = factory_table();
    if (hidden_)
        table[name_] = hidden_;
    else
        table.erase(name_);
    hidden_ = nullptr;
    name_.clear();
}

AbstractFactory* find_factory(const std::string& name)
{
    // The exact name goes first, so a factory registered under a long name is still found.
    if (AbstractFactory* factory = lookup(name))
        return factory;
    std::string shortened = name;
    return shorten_namespaces(shortened) ? lookup(shortened) : nullptr;
}

void throw_factory_exception(const std::string& text)
{
    const FactoryExc error("Factory<" + text + "> not found", text);
    report_throw(SourceLocation{"AbstractFactory", 302, "tavok::throw_factory_exception"}, error);
    throw error;
}

void throw_factory_exception(const char* text)
{
    // A std::string must not be built from null; null reads as "Factory<> not found".
    const std::string name = text ? text : "";
    const FactoryExc error("Factory<" + name + "> not found", name);
    report_throw(SourceLocation{"AbstractFactory", 297, "tavok::throw_factory_exception"}, error);
    throw error;
}

} // namespace tavok
