/*
 * Writes a file by way of a temporary one beside it, so a failed write leaves the old target in
 * place. Write fills the temporary and Commit renames it over the target; on failure both try to
 * remove the temporary and throw RecipeError.
 */
#include "OutputFile.h"

#include "RecipeFile.h"

#include <filesystem>
#include <fstream>

namespace datatools
{

// Stays in the target's folder so that the rename does not cross file systems: "a/b.ogg" gives
// "a/b.ogg.tmp".
std::string OutputFile::TemporaryFor(const std::string& path)
{
    const std::filesystem::path target(path);
    return (target.parent_path() / (target.filename().string() + ".tmp")).string();
}

void OutputFile::Commit(const std::string& temporary, const std::string& path)
{
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec)
    {
        std::filesystem::remove(temporary, ec);
        throw RecipeError(path + ": cannot be written");
    }
}

void OutputFile::Write(const std::string& path, const std::string& bytes)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ec;
    // An error here is not checked, as opening the temporary then fails and is reported below.
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    const std::string temporary = TemporaryFor(path);
    {
        // The inner scope closes the stream before Commit renames the file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Stream errors persist, so this one test also catches a failed open or write.
        if (!out.flush())
        {
            out.close();
            std::filesystem::remove(temporary, ec);
            throw RecipeError(path + ": cannot be written");
        }
    }
    Commit(temporary, path);
}

} // namespace datatools
