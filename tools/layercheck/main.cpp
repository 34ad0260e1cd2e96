// layercheck: reads every include below a repository root and fails on one that points up a
// layer or names SDL or POSIX headers outside platform/.
//   layercheck ROOT

#include "layercheck/IncludeChecker.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: layercheck ROOT\n");
        return 2;
    }
    try
    {
        const layercheck::CheckResult result = layercheck::IncludeChecker(argv[1]).check_tree();
        if (result.files_read == 0)
        {
            // A root without sources would pass every time: refuse it.
            std::fprintf(stderr, "layercheck: %s: no sources found\n", argv[1]);
            return 2;
        }
        for (const layercheck::IncludeFault& fault : result.faults)
            std::printf("%s\n", fault.text().c_str());
        std::printf("layercheck: %d files read, %zu includes break the layering\n", result.files_read,
                    result.faults.size());
        return result.faults.empty() ? 0 : 1;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "layercheck: %s\n", error.what());
        return 2;
    }
}
