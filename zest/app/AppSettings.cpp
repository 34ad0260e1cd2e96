/*
 * Gives the application its settings under one key and can hold changes back until they are
 * released. Calls go through registry_ into HoldingStore, which forwards them to the real store
 * or, while held, queues them. Reads consult the queue first, so the application sees its own held
 * changes. ReleaseWrites replays the queue in order. The process's command line is kept here too,
 * shared by all instances.
 */
#include "zest/app/AppSettings.h"

#include "platform/settings/SettingsStore.h"

#include <optional>
#include <utility>
#include <vector>

namespace Zest
{

namespace
{

// A function-local static is built on first use, so callers do not depend on the order in which
// globals are initialised.
std::string& ProcessCommandLineText()
{
    static std::string text;
    return text;
}

} // namespace

// Forwards to the real store, or keeps writes back while held.
class AppSettings::HoldingStore final : public platform::SettingsStore
{
public:
    explicit HoldingStore(platform::SettingsStore& store) : store_(store) {}

    bool write(const std::string& key, const std::string& name, const platform::SettingValue& value) override
    {
        if (!held)
            return store_.write(key, name, value);
        pending_.push_back(Pending{key, name, value});
        return true;
    }

    std::optional<platform::SettingValue> read(const std::string& key, const std::string& name) const override
    {
        // Newest first, so the latest change wins. An erased entry returns no value and hides what
        // the real store still has.
        for (auto it = pending_.rbegin(); it != pending_.rend(); ++it)
            if (it->key == key && it->name == name)
                return it->value;
        return store_.read(key, name);
    }

    // Reports success while held, although nothing has reached the real store yet.
    bool flush() override { return held || store_.flush(); }
    std::string failure() const override { return store_.failure(); }

    bool erase(const std::string& key, const std::string& name) override
    {
        if (!held)
            return store_.erase(key, name);
        // Must be asked before the erasure is queued; afterwards read would find that entry and
        // report no value.
        const bool existed = read(key, name).has_value();
        pending_.push_back(Pending{key, name, std::nullopt});
        return existed;
    }

    void Release()
    {
        held = false;
        // Replayed oldest first: 3 and then 5 written to one name leave 5 in the store, the value
        // read gave while held.
        for (const Pending& p : pending_)
        {
            if (p.value)
                store_.write(p.key, p.name, *p.value);
            else
                store_.erase(p.key, p.name);
        }
        pending_.clear();
    }

    bool held = false;

private:
    struct Pending
    {
        std::string key;
        std::string name;
        std::optional<platform::SettingValue> value; // none: erased
    };

    platform::SettingsStore& store_;
    std::vector<Pending> pending_;
};

// registry_ is built on *store_, so store_ must be declared before it in the class. The store
// passed in must outlive this object.
AppSettings::AppSettings(platform::SettingsStore& store)
    : store_(std::make_unique<HoldingStore>(store)), registry_(*store_)
{
}

// Defined here, where HoldingStore is complete and can be deleted. Changes still held at this
// point are dropped, so call ReleaseWrites first to keep them.
AppSettings::~AppSettings() = default;

void AppSettings::HoldWrites()
{
    store_->held = true;
}

void AppSettings::ReleaseWrites()
{
    store_->Release();
}

bool AppSettings::WritesHeld() const
{
    return store_->held;
}

bool AppSettings::Flush(const Registry::Report& log, const Registry::Report& tellPlayer)
{
    return registry_.Flush(log, tellPlayer);
}

bool AppSettings::Write(const std::string& valueName, uint32_t type, const uint8_t* data, uint32_t length)
{
    return registry_.Write(key, valueName, type, data, length);
}

bool AppSettings::WriteString(const std::string& valueName, const std::string& text)
{
    return registry_.WriteString(key, valueName, text);
}

bool AppSettings::WriteInteger(const std::string& valueName, int32_t value)
{
    return registry_.WriteInteger(key, valueName, value);
}

bool AppSettings::WriteBoolean(const std::string& valueName, bool value)
{
    return registry_.WriteBoolean(key, valueName, value);
}

void AppSettings::EraseValue(const std::string& valueName)
{
    registry_.EraseValue(key, valueName);
}

bool AppSettings::Read(const std::string& valueName, uint32_t* type, uint8_t* data, uint32_t* length) const
{
    return registry_.Read(key, valueName, type, data, length);
}

bool AppSettings::ReadInteger(const std::string& valueName, int32_t* value) const
{
    return registry_.ReadInteger(key, valueName, value);
}

bool AppSettings::ReadBoolean(const std::string& valueName, bool* value) const
{
    return registry_.ReadBoolean(key, valueName, value);
}

// Call this before ProcessArguments, which until then works on an empty text. A later call
// replaces the text for the whole process.
void AppSettings::SetProcessArguments(int argc, const char* const* argv)
{
    ProcessCommandLineText() = CommandLine::FromArgv(argc, argv);
}

std::string AppSettings::ProcessArguments()
{
    return CommandLine::Arguments(ProcessCommandLineText());
}

} // namespace Zest
