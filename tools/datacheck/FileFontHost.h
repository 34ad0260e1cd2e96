#pragma once

#include "zest/app/SharedImage.h"
#include "zest/font/FontHost.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace datacheck
{

// Gives fonts their pictures from image files, shared by path as the application shares them,
// and keeps every error and warning a font reports instead of showing it.
class FileFontHost : public Zest::FontHost
{
public:
    FileFontHost() = default;
    ~FileFontHost() override;
    FileFontHost(const FileFontHost&) = delete;
    FileFontHost& operator=(const FileFontHost&) = delete;

    Zest::SharedImageHandle GetSharedImage(const std::string& path, bool* isNew) override;
    void ShowFatalError(const std::string& text) override { messages.push_back(text); }
    void Warn(const std::string& text) override { messages.push_back(text); }
    Zest::MemoryImage* CopyImage(Zest::Image* image) override;
    Zest::ImageHost* GetImageHost() override;

    std::vector<std::string> messages;

private:
    std::map<std::string, std::unique_ptr<Zest::SharedImage>> entries_;
};

} // namespace datacheck
