// pakbuild: packs files into a pak archive, or lists one.
//   pakbuild ARCHIVE ROOT [PATH...]   packs the PATHs (files or folders, relative to ROOT;
//                                     all of ROOT by default), each named by its path below ROOT
//   pakbuild --list ARCHIVE           prints size, time (UTC) and name of every entry

#include "zest/pak/PakInterface.h"
#include "zest/pak/PakWriter.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace
{

int Usage()
{
    std::fprintf(stderr, "usage: pakbuild ARCHIVE ROOT [PATH...]\n       pakbuild --list ARCHIVE\n");
    return 2;
}

std::string FormatFileTime(uint64_t fileTime)
{
    const std::time_t seconds = static_cast<std::time_t>(fileTime / 10000000) - 11644473600LL;
    std::tm utc{};
    char text[32] = "-";
    if (fileTime != 0 && gmtime_r(&seconds, &utc))
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

int List(const std::string& archive)
{
    Zest::PakInterface pak;
    std::string error;
    if (!pak.AddPakFile(archive, &error))
    {
        std::fprintf(stderr, "pakbuild: %s\n", error.c_str());
        return 1;
    }
    for (const auto& [key, entry] : pak.Entries())
    {
        if (entry.offset == 0) // the archive's own entry
            continue;
        std::printf("%10u  %s  %s\n", entry.size, FormatFileTime(entry.fileTime).c_str(), entry.name.c_str());
    }
    return 0;
}

int Build(const std::string& archive, const std::string& root, int count, char** paths)
{
    Zest::PakWriter writer;
    std::string error;
    bool ok = true;
    if (count == 0)
        ok = writer.AddTree(root, "", &error);
    for (int i = 0; i < count && ok; ++i)
        ok = writer.AddTree(root, paths[i], &error);
    if (ok)
        ok = writer.Write(archive, &error);
    if (!ok)
    {
        std::fprintf(stderr, "pakbuild: %s\n", error.c_str());
        return 1;
    }
    std::printf("pakbuild: %zu files packed into %s\n", writer.Count(), archive.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--list")
        return List(argv[2]);
    if (argc < 3 || argv[1][0] == '-')
        return Usage();
    return Build(argv[1], argv[2], argc - 3, argv + 3);
}
