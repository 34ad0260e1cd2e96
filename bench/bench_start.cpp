// What the start pays for the display's surfaces, for a picture handed to an image, for the
// language versions of the resources, for files asked for where there are none and for
// palettising pictures: the
// three 800 x 600 surfaces of a full-screen display made and drawn once, in zero-filled vectors
// as they were kept and in the page buffers that keep them now; and a decoded picture copied
// into a memory image beside one taken over. Both count every thread's processor time,
// faults on fresh memory included. The language versions are asked for 60 pictures that only the
// archive holds, through the disk's listings as they were asked and through the folder lookup.
// Sounds first ask for their decoded copies in a deep folder that holds none: each search as
// it was listed every folder up to the root, the folder lookup keeps the folder's listing.
// Palettising a picture of 200 colours, with the binary search and insertion it had and with the
// hash it has now. The common property file (40 KB of settings) read twice, as the engine's start
// and the game's each read it, and once. A large picture's pixels first written in malloc's pages
// and in huge pages. A font descriptor of the start's size (188 characters, their offsets, image
// rectangles, widths and 120 kerning pairs) parsed whole, its picture already shared.
#include "lumo/resource/LanguageFiles.h"
#include "lumo/stream/DataFile.h"
#include "lumo/xml/LumoPropertyManager.h"
#include "platform/files/FileSearch.h"
#include "platform/system/HugePages.h"
#include "platform/system/PageBuffer.h"
#include "tavok/fs/PathManager.h"
#include "zest/app/SharedImage.h"
#include "zest/display/DDImage.h"
#include "zest/font/FontData.h"
#include "zest/font/FontHost.h"
#include "zest/graphics/ColorQuantize.h"
#include "zest/graphics/ImageHost.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/imagefile/Image.h"
#include "zest/pak/PakInterface.h"
#include "zest/pak/PakWriter.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace
{

constexpr size_t kSurfaceBytes = size_t{800} * 600 * 4;
constexpr int kSurfaces = 3; // primary, back buffer, draw surface
constexpr int kPictureWidth = 800;
constexpr int kPictureHeight = 600;

// The first frame writes every byte of each surface.
template <class Buffer> void DrawOnce(Buffer& buffer)
{
    std::memset(buffer.data(), 0x3C, kSurfaceBytes);
    benchmark::DoNotOptimize(buffer.data());
}

void SurfacesInZeroedVectors(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::vector<std::vector<uint8_t>> surfaces;
        for (int i = 0; i < kSurfaces; ++i)
            DrawOnce(surfaces.emplace_back(kSurfaceBytes, 0));
    }
}
BENCHMARK(SurfacesInZeroedVectors)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void SurfacesInPageBuffers(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::vector<platform::PageBuffer> surfaces;
        for (int i = 0; i < kSurfaces; ++i)
            DrawOnce(surfaces.emplace_back(kSurfaceBytes));
    }
}
BENCHMARK(SurfacesInPageBuffers)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A decoded picture as the decoders leave it.
std::unique_ptr<ImageLib::Image> Decoded()
{
    auto picture =
        std::make_unique<ImageLib::Image>(kPictureWidth, kPictureHeight, ImageLib::Image::Unfilled{});
    std::memset(picture->GetBits(), 0xFF, size_t{kPictureWidth} * kPictureHeight * 4);
    return picture;
}

// Hand stands for the way a loaded picture reaches its memory image.
template <class Hand> void PictureIntoImage(benchmark::State& state, Hand hand)
{
    Zest::ImageHost host;
    for (auto _ : state)
    {
        state.PauseTiming();
        const std::unique_ptr<ImageLib::Image> picture = Decoded();
        state.ResumeTiming();
        Zest::MemoryImage image(&host);
        hand(image, *picture);
        benchmark::DoNotOptimize(image.mBits.get());
    }
}

void PictureCopiedIntoImage(benchmark::State& state)
{
    PictureIntoImage(state, [](Zest::MemoryImage& image, ImageLib::Image& picture)
                     { image.SetBits(picture.GetBits(), picture.GetWidth(), picture.GetHeight(), false); });
}
BENCHMARK(PictureCopiedIntoImage)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void PictureTakenOverByImage(benchmark::State& state)
{
    PictureIntoImage(state, [](Zest::MemoryImage& image, ImageLib::Image& picture)
                     { image.AdoptBits(std::move(picture), false); });
}
BENCHMARK(PictureTakenOverByImage)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A scratch folder that is the working folder while it lives, with an archive of pictures of
// the language "en" and no data folder on disk, as the game runs.
class ArchiveOnlyData
{
public:
    static constexpr int kPictures = 60;

    ArchiveOnlyData()
        : mFormer(std::filesystem::current_path()),
          mRoot(std::filesystem::temp_directory_path() /
                ("bench_start_" + std::to_string(std::random_device{}())))
    {
        std::filesystem::create_directories(mRoot / "data/en/images");
        std::filesystem::current_path(mRoot);
        for (int i = 0; i < kPictures; ++i)
            std::ofstream(Name(i, "data/en/images/")) << "png";
        Zest::PakWriter writer;
        std::string error;
        if (!writer.AddTree(mRoot.string(), "data", &error) || !writer.Write("main.pak", &error) ||
            (std::filesystem::remove_all(mRoot / "data"), !mPak.AddPakFile("main.pak", &error)))
            throw std::runtime_error(error);
    }
    ~ArchiveOnlyData()
    {
        std::filesystem::current_path(mFormer);
        std::filesystem::remove_all(mRoot);
    }
    static constexpr int kAsked = kPictures;
    static std::string Name(int i, const char* folder) { return folder + std::to_string(i) + ".png"; }
    static std::string Asked(int i) { return Name(i, "data/images/"); }

private:
    std::filesystem::path mFormer;
    std::filesystem::path mRoot;
    Zest::PakInterface mPak;
};

// Data made once, then each of its names asked in every round.
template <class Data, class Lookup> void AskEach(benchmark::State& state, Lookup lookup)
{
    const Data data;
    for (auto _ : state)
        for (int i = 0; i < Data::kAsked; ++i)
            benchmark::DoNotOptimize(lookup(data.Asked(i)));
}

// The disk searched from the top for the spelling, listed for a match and opened through the
// archive.
void LanguageVersionsThroughListings(benchmark::State& state)
{
    AskEach<ArchiveOnlyData>(state,
                             [](const std::string& path)
                             {
                                 const std::string mapped = tavok::lumo::map_data_path(path, "en");
                                 const std::string on_disk = platform::FindPathIgnoringCase(mapped);
                                 const std::string variant = on_disk.empty() ? mapped : on_disk;
                                 if (tavok::lumo::file_matches(variant))
                                     return variant;
                                 Zest::PakFilePtr file = tavok::lumo::open_data_file(variant, "r");
                                 const bool found = file != nullptr;
                                 tavok::lumo::close_data_file(std::move(file));
                                 return found ? variant : std::string();
                             });
}
BENCHMARK(LanguageVersionsThroughListings)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void LanguageVersionsThroughFolderLookup(benchmark::State& state)
{
    AskEach<ArchiveOnlyData>(state, [](const std::string& path)
                             { return tavok::lumo::language_local_file(path, "en"); });
}
BENCHMARK(LanguageVersionsThroughFolderLookup)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// A deep folder of ten files, as the player's data folder is, with none of the names asked.
class DeepFolder
{
public:
    static constexpr int kAsked = 20;

    DeepFolder()
        : mRoot(std::filesystem::temp_directory_path() /
                ("bench_start_deep_" + std::to_string(std::random_device{}())))
    {
        const std::filesystem::path folder = mRoot / "home/data/company/product/game/cached/data/sounds";
        std::filesystem::create_directories(folder);
        for (int i = 0; i < 10; ++i)
            std::ofstream(folder / ("present" + std::to_string(i) + ".wav")) << "wav";
        mFolder = folder.string() + "/";
    }
    ~DeepFolder() { std::filesystem::remove_all(mRoot); }
    std::string Asked(int i) const { return mFolder + "sound" + std::to_string(i) + ".wav"; }

private:
    std::filesystem::path mRoot;
    std::string mFolder;
};

void MissingFilesThroughSearches(benchmark::State& state)
{
    AskEach<DeepFolder>(state, [](const std::string& path) { return platform::FindPathIgnoringCase(path); });
}
BENCHMARK(MissingFilesThroughSearches)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void MissingFilesThroughFolderLookup(benchmark::State& state)
{
    platform::FolderLookup lookup;
    AskEach<DeepFolder>(state, [&lookup](const std::string& path) { return lookup.find(path); });
}
BENCHMARK(MissingFilesThroughFolderLookup)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The palettiser as it was: a binary search of the colours sorted so far, and an insertion.
bool QuantizeBySortedColours(const uint32_t* bits, size_t n, uint8_t* indices, uint32_t* table)
{
    uint32_t sorted[256];
    uint8_t sortedIndex[256];
    int count = 1;
    sorted[0] = table[0] = bits[0];
    sortedIndex[0] = indices[0] = 0;
    for (size_t i = 1; i < n; ++i)
    {
        const uint32_t c = bits[i];
        int lo = 0;
        int hi = count - 1;
        int found = -1;
        while (lo <= hi && found < 0)
        {
            const int mid = (lo + hi) / 2;
            if (c < sorted[mid])
                hi = mid - 1;
            else if (c > sorted[mid])
                lo = mid + 1;
            else
                found = sortedIndex[mid];
        }
        if (found < 0)
        {
            if (count == 256)
                return false;
            for (int k = count; k > lo; --k)
            {
                sorted[k] = sorted[k - 1];
                sortedIndex[k] = sortedIndex[k - 1];
            }
            sorted[lo] = c;
            sortedIndex[lo] = static_cast<uint8_t>(count);
            table[count] = c;
            found = count++;
        }
        indices[i] = static_cast<uint8_t>(found);
    }
    return true;
}

// A picture of 200 colours in short runs, as the menus' pictures are.
std::vector<uint32_t> FewColours()
{
    std::mt19937 random(7);
    std::vector<uint32_t> bits;
    const size_t n = size_t{kPictureWidth} * kPictureHeight;
    while (bits.size() < n)
    {
        const uint32_t c = 0xFF000000u | (random() % 200) * 0x010305u;
        bits.insert(bits.end(), std::min<size_t>(1 + random() % 6, n - bits.size()), c);
    }
    return bits;
}

template <class Quantize> void Palettise(benchmark::State& state, Quantize quantize)
{
    const std::vector<uint32_t> bits = FewColours();
    std::vector<uint8_t> indices(bits.size());
    uint32_t table[256];
    for (auto _ : state)
    {
        quantize(bits, indices.data(), table);
        benchmark::DoNotOptimize(indices.data());
    }
}

void PalettiseBySortedColours(benchmark::State& state)
{
    Palettise(state, [](const std::vector<uint32_t>& bits, uint8_t* indices, uint32_t* table)
              { return QuantizeBySortedColours(bits.data(), bits.size(), indices, table); });
}
BENCHMARK(PalettiseBySortedColours)->Unit(benchmark::kMicrosecond);

void PalettiseByHash(benchmark::State& state)
{
    Palettise(state,
              [](const std::vector<uint32_t>& bits, uint8_t* indices, uint32_t* table) {
                  return Zest::QuantizeTo256Colors(bits.data(), kPictureWidth, kPictureHeight, indices,
                                                   table) >= 0;
              });
}
BENCHMARK(PalettiseByHash)->Unit(benchmark::kMicrosecond);

// A settings file of the common property file's size: 400 sets of five values.
class PropertyFile
{
public:
    PropertyFile()
        : mRoot(std::filesystem::temp_directory_path() /
                ("bench_start_properties_" + std::to_string(std::random_device{}())))
    {
        std::filesystem::create_directories(mRoot);
        std::ofstream out(mRoot / "properties.xml");
        out << "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<root>\n";
        for (int i = 0; i < 400; ++i)
            out << "  <set" << i << " price=\"" << i * 10 << "\" count=\"3\" name=\"item " << i
                << "\" image=\"data/images/item" << i << ".png\" grows=\"0.5\"/>\n";
        out << "</root>\n";
    }
    ~PropertyFile() { std::filesystem::remove_all(mRoot); }
    std::string Name() const { return (mRoot / "properties.xml").string(); }

private:
    std::filesystem::path mRoot;
};

template <int kReads> void CommonProperties(benchmark::State& state)
{
    const PropertyFile file;
    for (auto _ : state)
    {
        tavok::lumo::LumoPropertyManager manager;
        for (int i = 0; i < kReads; ++i)
            manager.open(file.Name());
        benchmark::DoNotOptimize(manager.find_properties("root/set1"));
    }
}
BENCHMARK(CommonProperties<2>)->Name("CommonPropertiesReadTwice")->Unit(benchmark::kMicrosecond);
BENCHMARK(CommonProperties<1>)->Name("CommonPropertiesReadOnce")->Unit(benchmark::kMicrosecond);

// Every picture the descriptor names is the one shared picture.
class OnePictureFontHost : public Zest::FontHost
{
public:
    OnePictureFontHost()
    {
        mShared.mImage = new Zest::DDImage();
        mShared.mImage->Create(128, 128);
    }
    ~OnePictureFontHost() override { delete mShared.mImage; }
    Zest::SharedImageHandle GetSharedImage(const std::string&, bool* isNew) override
    {
        *isNew = false;
        return Zest::SharedImageHandle(&mShared);
    }
    void ShowFatalError(const std::string& text) override { throw std::runtime_error(text); }
    void Warn(const std::string&) override {}
    Zest::MemoryImage* CopyImage(Zest::Image*) override { return nullptr; }
    Zest::ImageHost* GetImageHost() override { return &Zest::GetImageHost(); }

private:
    Zest::SharedImage mShared;
};

// The shape of what the font generator writes for a 12-pixel font: printable ASCII and Latin-1.
std::string FontDescriptorText()
{
    std::string chars;
    for (int c = 0x21; c <= 0xFF; ++c)
        if (c != '\'' && c != '\\' && (c < 0x7F || c >= 0xA0))
            chars += static_cast<char>(c);
    const int kChars = static_cast<int>(chars.size());
    std::ostringstream out;
    const auto per_char = [&](const char* command, auto value)
    {
        out << command << " Main Chars (";
        for (int i = 0; i < kChars; ++i)
            out << (i ? ", " : "") << value(i);
        out << ");\n";
    };
    out << "# A bench font.\nSetDefaultPointSize 12;\nDefine Chars (";
    for (int i = 0; i < kChars; ++i)
        out << (i ? ", " : "") << "'" << chars[i] << "'";
    out << ");\nCreateLayer Main;\nLayerSetImage Main 'bench.png';\nLayerSetPointSize Main 12;\n"
           "LayerSetAscent Main 12;\nLayerSetLineSpacingOffset Main -1;\n";
    per_char("LayerSetCharOffsets",
             [](int i) { return "(" + std::to_string(i % 3 - 1) + ", " + std::to_string(i % 13) + ")"; });
    per_char("LayerSetImageMap",
             [](int i)
             {
                 return "(" + std::to_string(i % 120) + ", " + std::to_string(i / 2 % 110) + ", " +
                        std::to_string(i % 11) + ", 9)";
             });
    per_char("LayerSetCharWidths", [](int i) { return std::to_string(3 + i % 10); });
    out << "LayerSetKerningPairs Main (";
    for (int i = 0; i < 120; ++i)
        out << (i ? ", " : "") << "'" << static_cast<char>('0' + i % 40) << static_cast<char>('a' + i / 40)
            << "'";
    out << ") (";
    for (int i = 0; i < 120; ++i)
        out << (i ? ", " : "") << "-1";
    out << ");\n";
    return out.str();
}

void FontDescriptorParse(benchmark::State& state)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("bench_start_font_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(root / "data" / "fonts");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(root);
    std::ofstream(root / "data" / "fonts" / "bench.txt") << FontDescriptorText();
    OnePictureFontHost host;
    for (auto _ : state)
    {
        Zest::FontData data;
        data.Load(&host, "data/fonts/bench.txt");
        if (!data.mLoaded || !data.HasGlyphWidths())
            state.SkipWithError("the descriptor did not parse");
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(root);
}
BENCHMARK(FontDescriptorParse)->Unit(benchmark::kMicrosecond);

} // namespace

// A decoded 800 x 600 picture's pixels written once, as a decoder writes them into fresh memory:
// page by page from malloc, as they were, and in the huge pages that large pictures take now.
// Every picture is kept until the end, as the start keeps its pictures, so that none reuses the
// pages of another.
template <class Allocate> void PicturePixelsWrittenOnce(benchmark::State& state, Allocate allocate)
{
    const size_t bytes = size_t{kPictureWidth} * kPictureHeight * 4 + 4;
    std::vector<void*> kept;
    for (auto _ : state)
    {
        void* pixels = kept.emplace_back(allocate(bytes));
        std::memset(pixels, 0x3C, bytes);
        benchmark::DoNotOptimize(pixels);
    }
    for (void* pixels : kept)
        std::free(pixels);
}

void PicturePixelsFromMalloc(benchmark::State& state)
{
    PicturePixelsWrittenOnce(state, [](size_t bytes) { return std::malloc(bytes); });
}
BENCHMARK(PicturePixelsFromMalloc)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(40);

void PicturePixelsInHugePages(benchmark::State& state)
{
    PicturePixelsWrittenOnce(state, [](size_t bytes) { return platform::allocate_block(bytes, false); });
}
BENCHMARK(PicturePixelsInHugePages)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(40);
