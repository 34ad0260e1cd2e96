// Logging sits on every path of the engine: a line that is filtered out must cost almost nothing,
// and a line that passes is formatted into a page-sized buffer.
#include "tavok/log/LogChannel.h"
#include "tavok/log/LogStream.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace
{

void filtered_line(benchmark::State& state)
{
    tavok::LogChannel channel("bench.filtered", tavok::log_info_bit);
    tavok::get_log_channel_flags("bench.filtered").lower(tavok::log_all_kinds, 0);
    for (auto _ : state)
        channel.line_at(5) << "value " << 42;
}
BENCHMARK(filtered_line);

void written_line(benchmark::State& state)
{
    const std::string path = (std::filesystem::temp_directory_path() / "bench_log.log").string();
    {
        tavok::LogStream stream(path.c_str(), tavok::open_mode::out | tavok::open_mode::trunc, nullptr);
        tavok::LogChannel channel(stream, tavok::log_info_bit);
        for (auto _ : state)
            channel.line_named("bench.written") << "value " << 42 << " and some text\nwith a second line\n";
    }
    std::filesystem::remove(path);
    std::filesystem::remove((std::filesystem::temp_directory_path() / "bench_log.prev.log").string());
}
BENCHMARK(written_line);

} // namespace
