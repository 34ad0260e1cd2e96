#pragma once

#include "zest/app/CommandLine.h"
#include "zest/app/Registry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform
{
class SettingsStore;
}

namespace Zest
{

// The application's registry settings under its key, and the process's command line.
// Writes can be held back in memory: a copy that may yet find another one running must leave
// the stored settings alone until the single-instance lock decides.
class AppSettings
{
public:
    explicit AppSettings(platform::SettingsStore& store);
    ~AppSettings();
    AppSettings(const AppSettings&) = delete;
    AppSettings& operator=(const AppSettings&) = delete;

    // From now on writes and erasures wait in memory; reads see them.
    void HoldWrites();
    // Carries the waiting writes out in order and writes directly again.
    void ReleaseWrites();
    bool WritesHeld() const;
    // Ends a batch of writes (see Registry::Flush); nothing reaches the disk while writes are held.
    bool Flush(const Registry::Report& log, const Registry::Report& tellPlayer);

    bool Write(const std::string& valueName, uint32_t type, const uint8_t* data, uint32_t length);
    bool WriteString(const std::string& valueName, const std::string& text);
    bool WriteInteger(const std::string& valueName, int32_t value);
    bool WriteBoolean(const std::string& valueName, bool value);
    void EraseValue(const std::string& valueName);
    bool Read(const std::string& valueName, uint32_t* type, uint8_t* data, uint32_t* length) const;
    bool ReadInteger(const std::string& valueName, int32_t* value) const;
    bool ReadBoolean(const std::string& valueName, bool* value) const;

    // The command line as main received it, for every application of the process.
    static void SetProcessArguments(int argc, const char* const* argv);
    // The switches of the process's command line.
    static std::string ProcessArguments();

    // The key below "SOFTWARE\"; empty disables every access.
    std::string key;

private:
    class HoldingStore;
    std::unique_ptr<HoldingStore> store_;
    Registry registry_;
};

} // namespace Zest
