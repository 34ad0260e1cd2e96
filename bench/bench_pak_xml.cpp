// Reading archive entries against plain memcpy of the same bytes, and parsing skin-like XML beside
// expat reading the same file (read from disk on each pass, elements counted, as ours does).
#include "zest/pak/PakInterface.h"
#include "zest/pak/PakWriter.h"
#include "zest/xml/XMLParser.h"

#include <benchmark/benchmark.h>
#ifdef SUNVALE_HAVE_EXPAT
#include <expat.h>
#endif
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// Times two pairs of tasks over fixtures kept in a folder under the system's temp directory.
// Archive() writes a patterned file, packs it and opens the pack once; Memcpy and PakRead then go
// through that same entry in equal chunks, so their rates can be set side by side. SkinXml()
// builds one text that the two parser benchmarks write to disk before timing and reopen on each
// pass. The entry size must stay a multiple of the chunk size, since Memcpy copies whole chunks up
// to the end.
constexpr size_t kEntrySize = 4 << 20;
constexpr size_t kChunk = 64 << 10;

const std::filesystem::path& Folder()
{
    // The static's initializer runs once, on the first call, so the directories exist before a
    // caller writes into them.
    static const std::filesystem::path folder = []
    {
        auto path = std::filesystem::temp_directory_path() / "bench_pak_xml";
        std::filesystem::create_directories(path / "src/data");
        return path;
    }();
    return folder;
}

// A 4 MiB entry in an archive, built once.
Zest::PakInterface& Archive()
{
    static Zest::PakInterface pak;
    // The steps run in order and stop at the first failure, leaving loaded false. The static pak
    // is declared first because the lambda fills it.
    static const bool loaded = []
    {
        std::string bytes(kEntrySize, '\0');
        // The i * 7 part repeats every 256 bytes once cut to a char; i >> 9 shifts the pattern by
        // one every 512, so byte 0 is 0 and byte 512 is 3584 + 1, which wraps to 1.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 7 + (i >> 9));
        // The temporary stream closes at the end of this statement, so the data is on disk before
        // AddTree reads it.
        std::ofstream(Folder() / "src/data/big.bin", std::ios::binary) << bytes;
        Zest::PakWriter writer;
        return writer.AddTree((Folder() / "src").string(), "", nullptr) &&
               writer.Write((Folder() / "bench.pak").string(), nullptr) &&
               pak.AddPakFile((Folder() / "bench.pak").string());
    }();
    if (!loaded)
        std::abort();
    return pak;
}

// The yardstick: plain copies of the same mapped bytes the entry reads descramble.
void Memcpy(benchmark::State& state)
{
    // The lookup key is upper case, though the file was written, and is opened in PakRead, as
    // data/big.bin.
    const uint8_t* source = Archive().Entries().at("DATA/BIG.BIN").data;
    std::vector<char> target(kChunk);
    for (auto _ : state)
    {
        for (size_t offset = 0; offset < kEntrySize; offset += kChunk)
        {
            std::memcpy(target.data(), source + offset, kChunk);
            benchmark::DoNotOptimize(target.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kEntrySize));
}
BENCHMARK(Memcpy);

void PakRead(benchmark::State& state)
{
    Zest::PakInterface& pak = Archive();
    std::vector<char> target(kChunk);
    for (auto _ : state)
    {
        Zest::PakFilePtr file = pak.FOpen("data/big.bin", "rb");
        // A short read ends the loop: 4 MiB gives 64 full chunks, and the 65th call finds nothing
        // left.
        while (pak.FRead(target.data(), 1, kChunk, file.get()) == kChunk)
            benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kEntrySize));
}
BENCHMARK(PakRead);

// Skin files: nested elements with several attributes each, some text and comments.
std::string SkinXml()
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<skin>\n";
    for (int screen = 0; screen < 400; ++screen)
    {
        xml += "  <!-- screen " + std::to_string(screen) + " -->\n";
        xml +=
            "  <screen name=\"screen_" + std::to_string(screen) + "\" background=\"data/images/bg.jpg\">\n";
        for (int control = 0; control < 20; ++control)
        {
            xml += "    <control name=\"button_" + std::to_string(control) +
                   "\" pos=\"120, 340\" size=\"200, 48\" image=\"data/images/button.png\" "
                   "font=\"fonts/main.txt\" color=\"255, 240, 200\"/>\n";
        }
        xml += "    <text id=\"title\">Welcome to the farm &amp; have fun</text>\n  </screen>\n";
    }
    return xml + "</skin>\n";
}

void XmlParse(benchmark::State& state)
{
    const std::string xml = SkinXml();
    const std::string path = (Folder() / "skin.xml").string();
    std::ofstream(path, std::ios::binary) << xml;
    size_t elements = 0;
    for (auto _ : state)
    {
        Zest::XMLParser parser;
        parser.OpenFile(path);
        Zest::XMLElement element;
        while (parser.NextElement(element))
            ++elements;
        // NextElement's loop also ends on an error, so failure is told apart from the end of the
        // file here.
        if (parser.HasFailed())
            state.SkipWithError("parse failed");
    }
    benchmark::DoNotOptimize(elements);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(XmlParse);

#ifdef SUNVALE_HAVE_EXPAT
void ExpatParse(benchmark::State& state)
{
    const std::string xml = SkinXml();
    const std::string path = (Folder() / "skin_expat.xml").string();
    std::ofstream(path, std::ios::binary) << xml;
    size_t elements = 0;
    std::vector<char> buffer(kChunk);
    for (auto _ : state)
    {
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetUserData(parser, &elements);
        // The lambda captures nothing, so it can serve as a C callback; the counter reaches it
        // through the user data set above. It counts start tags.
        XML_SetElementHandler(
            parser, [](void* count, const XML_Char*, const XML_Char**) { ++*static_cast<size_t*>(count); },
            nullptr);
        std::ifstream in(path, std::ios::binary);
        bool done = false;
        while (!done)
        {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            // A read shorter than the buffer marks the final piece. A file of exactly 128 KiB
            // takes two full reads, then an empty one that passes done as true.
            done = in.gcount() < static_cast<std::streamsize>(buffer.size());
            if (XML_Parse(parser, buffer.data(), static_cast<int>(in.gcount()), done) != XML_STATUS_OK)
            {
                state.SkipWithError("expat failed");
                // This leaves the read loop alone, so the parser is still freed below.
                break;
            }
        }
        XML_ParserFree(parser);
    }
    benchmark::DoNotOptimize(elements);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(ExpatParse);
#endif

} // namespace
