/*
 * Gives a test its own scratch folder and helpers that read and write whole files as raw bytes.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace tavok::test
{

// A fresh folder under the test temp folder, removed again with its contents.
class TempDir
{
public:
    TempDir()
    {
        // The counter keeps several folders made within one test apart. A test must be running,
        // since the name is built from the current test's info, which is null otherwise.
        static int counter = 0;
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::path(testing::TempDir()) /
                ("sunvale_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                 std::to_string(++counter));
        // Clears what an interrupted earlier run may have left under the same name.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~TempDir() { std::filesystem::remove_all(root_); }

    std::string path(const std::string& name) const { return (root_ / name).string(); }

private:
    std::filesystem::path root_;
};

// A file that cannot be opened reads as an empty string, not as an error.
inline std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates missing parent folders first and replaces earlier content.
inline void write_file(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace tavok::test
