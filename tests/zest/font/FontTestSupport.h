#pragma once

#include "zest/app/SharedImage.h"
#include "zest/display/DDImage.h"
#include "zest/font/FontHost.h"
#include "zest/graphics/ImageHost.h"
#include "zest/graphics/MemoryImage.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace font_test
{

// Pictures by path, shared as the application would share them, and the error boxes shown.
class FakeFontHost : public Zest::FontHost
{
public:
    // The map owns the entries but they hold their pictures by raw pointer, so the pictures are
    // deleted here. Handles point at these entries, so fonts must be gone before the host is.
    ~FakeFontHost() override
    {
        for (auto& [path, entry] : entries)
            delete entry->mImage;
    }

    // A picture whose pixel (x, y) is 0xFF000000 | (x << 8) | y, so drawn pixels tell their source.
    void AddImage(const std::string& path, int width, int height)
    {
        auto entry = std::make_unique<Zest::SharedImage>();
        entry->mImage = new Zest::DDImage();
        std::vector<uint32_t> bits(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                bits[static_cast<size_t>(y) * width + x] = 0xFF000000u | uint32_t(x) << 8 | uint32_t(y);
        entry->mImage->SetBits(bits.data(), width, height);
        entry->mImage->mFilePath = path;
        entries[path] = std::move(entry);
    }

    // An unknown path gives an empty handle and leaves isNew untouched. The count is read before
    // the handle is made, so isNew means that nobody held the picture until now.
    Zest::SharedImageHandle GetSharedImage(const std::string& path, bool* isNew) override
    {
        requests.push_back(path);
        const auto it = entries.find(path);
        if (it == entries.end())
            return {};
        *isNew = it->second->mRefCount == 0;
        return Zest::SharedImageHandle(it->second.get());
    }
    void ShowFatalError(const std::string& text) override { errors.push_back(text); }
    void Warn(const std::string& text) override { warnings.push_back(text); }
    // The caller owns the copy and must pass a picture that really is a MemoryImage.
    Zest::MemoryImage* CopyImage(Zest::Image* image) override
    {
        return new Zest::MemoryImage(*static_cast<Zest::MemoryImage*>(image));
    }
    Zest::ImageHost* GetImageHost() override { return &Zest::GetImageHost(); }

    std::map<std::string, std::unique_ptr<Zest::SharedImage>> entries;
    std::vector<std::string> requests;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

// A folder of the running test's own for fixture files.
inline std::string TestFolder()
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const auto dir = std::filesystem::path(testing::TempDir()) /
                     ("sunvale_font_" + std::string(test->test_suite_name()) + "_" + test->name());
    // Clears what an earlier run left. A second call within one test also deletes the files
    // written so far.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

inline std::string WriteFile(const std::string& path, const std::string& bytes)
{
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent);
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // path is returned; binary mode keeps line ends as given.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// The text as UTF-16LE with its byte-order mark.
inline std::string Utf16(const std::wstring& text)
{
    std::string bytes = "\xFF\xFE";
    for (const wchar_t c : text)
    {
        // Low byte first. Only the lower 16 bits are written, so characters above U+FFFF do not
        // survive.
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>((c >> 8) & 0xFF);
    }
    return bytes;
}

} // namespace font_test
