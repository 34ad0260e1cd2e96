// datacheck ROOT [--no-archives]
// Checks the bundled data below ROOT (data/, xml/, main.pak, xml.pak) with the program's own
// readers; prints every fault, naming its file, and exits with 1 when there is one.
#include "DataChecker.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "--no-archives") != 0))
    {
        std::fprintf(stderr, "usage: datacheck ROOT [--no-archives]\n");
        return 2;
    }
    const std::vector<std::string> faults = datacheck::DataChecker(argv[1], argc == 2).Check();
    for (const std::string& fault : faults)
        std::fprintf(stderr, "datacheck: %s\n", fault.c_str());
    if (faults.empty())
        std::printf("datacheck: the data below %s is sound\n", argv[1]);
    return faults.empty() ? 0 : 1;
}
