// Writing and reading object streams: a saved game is thousands of small records. The same items
// go to memory and to a file, so the file cases show what the file buffer adds.
#include "tavok/io/IFStream.h"
#include "tavok/io/IStream.h"
#include "tavok/io/OFStream.h"
#include "tavok/io/OStream.h"
#include "tavok/io/PointerOperators.h"
#include "tavok/io/ValueOperators.h"
#include "tavok/object/Factory.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <sstream>
#include <vector>

namespace
{

struct Item : tavok::io::Object
{
    // The leading zero is the version that read takes off first; the fields after it must keep the
    // same order in both methods.
    void write(tavok::io::OStream& out) const override { out << uint32_t{0} << value << name << tags; }
    void read(tavok::io::IStream& in) override
    {
        uint32_t version = 0;
        in >> version >> value >> name >> tags;
    }
    int32_t value = 0;
    std::string name = "vegetation";
    std::vector<std::string> tags{"a", "bb"};
};

// A namespace-scope object, so it is constructed before the benchmarks run.
const tavok::Factory<Item> item_factory("class bench::Item");

// Returns 2 * count pointers to count distinct items, the second half repeating the first in
// order: a count of 1000 gives 2000 entries.
std::vector<tavok::Ptr<Item>> make_items(int count)
{
    std::vector<tavok::Ptr<Item>> items;
    for (int i = 0; i < count; ++i)
        items.emplace_back(new Item);
    // Every item is also referred to a second time, as shared game objects are.
    for (int i = 0; i < count; ++i)
        items.push_back(items[static_cast<std::size_t>(i)]);
    return items;
}

std::string write_items(const std::vector<tavok::Ptr<Item>>& items)
{
    std::stringbuf buffer(std::ios_base::out);
    tavok::io::OStream out(&buffer);
    // BM_ReadRecords calls read_header before it extracts the items, so the header has to come
    // first here.
    out.write_header();
    out << items;
    // str() copies the whole buffer, and that copy is part of the time BM_WriteRecords measures.
    return buffer.str();
}

void BM_WriteRecords(benchmark::State& state)
{
    // Built before the loop, so creating the items is not timed.
    const auto items = make_items(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(write_items(items));
    // One more write after the timed loop gives the size of a round.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(write_items(items).size()));
    // Counts distinct items, not pointers: at 1000 the vector has 2000 entries but each round
    // counts as 1000.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteRecords)->Arg(1000)->Arg(10000);

void BM_ReadRecords(benchmark::State& state)
{
    const std::string bytes = write_items(make_items(static_cast<int>(state.range(0))));
    for (auto _ : state)
    {
        // Reading uses up the buffer, so each round starts with a new one; copying the bytes into
        // it is timed too.
        std::stringbuf buffer(bytes, std::ios_base::in);
        tavok::io::IStream in(&buffer);
        in.read_header();
        std::vector<tavok::Ptr<Item>> items;
        in >> items;
        benchmark::DoNotOptimize(items.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_ReadRecords)->Arg(1000)->Arg(10000);

// Both file benchmarks use this one path and remove it when done, so two runs at the same time
// would disturb each other.
std::string bench_file()
{
    return (std::filesystem::temp_directory_path() / "sunvale_bench_streams.dat").string();
}

void BM_WriteRecordsToFile(benchmark::State& state)
{
    const auto items = make_items(static_cast<int>(state.range(0)));
    const std::string file = bench_file();
    for (auto _ : state)
    {
        // Truncating makes each round replace the last, so the file size taken after the loop is
        // that of one round.
        tavok::io::OFStream out(file,
                                tavok::open_mode::out | tavok::open_mode::trunc | tavok::open_mode::binary);
        out << items;
        out.close();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(file)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove(file);
}
BENCHMARK(BM_WriteRecordsToFile)->Arg(1000)->Arg(10000);

void BM_ReadRecordsFromFile(benchmark::State& state)
{
    const std::string file = bench_file();
    {
        // The inner block destroys the output stream before the first round opens the file for
        // reading.
        tavok::io::OFStream out(file,
                                tavok::open_mode::out | tavok::open_mode::trunc | tavok::open_mode::binary);
        out << make_items(static_cast<int>(state.range(0)));
    }
    for (auto _ : state)
    {
        tavok::io::IFStream in(file, tavok::open_mode::in | tavok::open_mode::binary);
        std::vector<tavok::Ptr<Item>> items;
        in >> items;
        benchmark::DoNotOptimize(items.data());
    }
    // The size must be taken before the file is removed.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(file)));
    std::filesystem::remove(file);
}
BENCHMARK(BM_ReadRecordsFromFile)->Arg(1000)->Arg(10000);

} // namespace
