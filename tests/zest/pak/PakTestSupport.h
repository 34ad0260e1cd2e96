#pragma once

#include "zest/pak/PakAccess.h"
#include "zest/pak/PakFormat.h"
#include "zest/pak/PakInterface.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace paktest
{

// A fresh folder that is the working folder for the test, removed afterwards.
class WorkFolder
{
public:
    WorkFolder()
        : previous_(std::filesystem::current_path()),
          root_(std::filesystem::path(testing::TempDir()) /
                ("zest_pak_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name())))
    {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        std::filesystem::current_path(root_);
    }
    ~WorkFolder()
    {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(root_);
    }

    const std::filesystem::path& root() const { return root_; }

    // Writes a file (creating its folders) relative to the working folder.
    void Write(const std::string& relative, const std::string& bytes) const
    {
        const std::filesystem::path path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path previous_;
    std::filesystem::path root_;
};

// Gives a test a fresh process-wide interface and leaves a fresh one behind, so tests that
// add archives to it or remove it don't reach each other.
class FreshProcessPak
{
public:
    FreshProcessPak() { Renew(); }
    ~FreshProcessPak() { Renew(); }

    static void Renew()
    {
        Zest::gPakInterfaceInstance.reset();
        Zest::gPakInterfaceInstance = std::make_unique<Zest::PakInterface>();
    }
};

struct Record
{
    std::string name;
    std::string data;
    uint64_t fileTime = 0;
};

inline void PutNumber(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>(value >> (8 * i)));
}

// The plain bytes of an archive: header, directory, end record, data.
inline std::string PlainArchive(const std::vector<Record>& records, uint32_t magic = 0xbac04ac0,
                                uint32_t version = 0)
{
    std::string out;
    PutNumber(out, magic, 4);
    PutNumber(out, version, 4);
    for (const Record& r : records)
    {
        out.push_back('\0');
        out.push_back(static_cast<char>(r.name.size()));
        out += r.name;
        PutNumber(out, r.data.size(), 4);
        PutNumber(out, r.fileTime, 8);
    }
    out.push_back(static_cast<char>(0x80));
    for (const Record& r : records)
        out += r.data;
    return out;
}

inline std::string Scrambled(std::string bytes)
{
    for (char& c : bytes)
        c = static_cast<char>(static_cast<uint8_t>(c) ^ Zest::kPakScrambleByte);
    return bytes;
}

} // namespace paktest
