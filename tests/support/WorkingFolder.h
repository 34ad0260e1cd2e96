#pragma once

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <system_error>

namespace tavok::test
{

// A fresh folder below the process's temporary folder is the working folder for the life of
// this object: files the game looks up relative to it ("xml/locations/...") are then this
// process's alone, whatever other test processes write beside them.
class WorkingFolder
{
public:
    explicit WorkingFolder(const std::string& name) : previous_(std::filesystem::current_path())
    {
        static int count = 0;
        path_ = std::filesystem::path(testing::TempDir()) / (name + "_" + std::to_string(++count));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        std::filesystem::current_path(path_);
    }
    ~WorkingFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

} // namespace tavok::test
