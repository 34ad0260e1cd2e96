#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

// One fuzz input written to a temporary file for readers that take a file name, removed again
// when the input is done, so that runs and interrupted runs leave no files behind.
class FuzzInputFile
{
public:
    FuzzInputFile(const std::string& prefix, const std::string& extension, const uint8_t* data, size_t size)
        : path_((std::filesystem::temp_directory_path() /
                 (prefix + ProcessTag() + std::to_string(std::random_device{}()) + extension))
                    .string())
    {
        std::ofstream(path_, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ~FuzzInputFile()
    {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    FuzzInputFile(const FuzzInputFile&) = delete;
    FuzzInputFile& operator=(const FuzzInputFile&) = delete;

    const std::string& path() const { return path_; }

    // Drawn once per process and put in every name, so that a check for left-behind files in one
    // process is not confused by another process running the same harness.
    static const std::string& ProcessTag()
    {
        static const std::string tag = std::to_string(std::random_device{}()) + "_";
        return tag;
    }

private:
    std::string path_;
};
