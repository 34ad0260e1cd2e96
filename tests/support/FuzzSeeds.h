#pragma once

#include "../../fuzz/FuzzInputFile.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace fuzztest
{

// The seed inputs of a fuzz harness, in name order.
inline std::vector<std::vector<uint8_t>> Seeds(const std::string& harness)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(SUNVALE_SOURCE_DIR) + "/fuzz/seeds/" + harness))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<std::vector<uint8_t>> seeds;
    for (const auto& file : files)
    {
        std::ifstream in(file, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return seeds;
}

// Names in the temporary folder that start with the prefix, in name order.
inline std::vector<std::string> TempFilesNamed(const std::string& prefix)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
    {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Runs a harness over its seeds: each must be taken without a fault, and no temporary file this
// process made for the harness (named with the prefix) may stay behind.
inline void RunSeeds(const std::string& harness, const std::string& prefix,
                     int (*testOneInput)(const uint8_t*, size_t))
{
    const std::string tempPrefix = prefix + FuzzInputFile::ProcessTag();
    const std::vector<std::string> before = TempFilesNamed(tempPrefix);
    const auto seeds = Seeds(harness);
    ASSERT_FALSE(seeds.empty()) << harness;
    for (const auto& seed : seeds)
        EXPECT_EQ(testOneInput(seed.data(), seed.size()), 0);
    EXPECT_EQ(TempFilesNamed(tempPrefix), before);
}

} // namespace fuzztest
