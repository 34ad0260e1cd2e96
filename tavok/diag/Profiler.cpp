/*
 * Keeps one tree of timed nodes per thread and turns the trees into an indented text report. A
 * thread finds its record through a thread-local cache and registers a new one under the mutex on
 * first use. For a report, the open scopes of each thread are first added to the live nodes; the
 * tree is then copied into ReportNode values, and cost removal and percentages work on that copy
 * alone. The trees are read without the lock, so the profiled threads have to be quiet meanwhile.
 */
#include "tavok/diag/Profiler.h"

#include "tavok/diag/Clock.h"
#include "tavok/diag/ProfileNode.h"
#include "tavok/diag/ProfileScope.h"
#include "tavok/diag/Stopwatch.h"

#include <cstdio>
#include <fstream>
#include <utility>

namespace tavok
{
namespace
{
constexpr int calibration_rounds = 100;

std::atomic<uint64_t> g_next_profiler_id{1};

// Each thread remembers its record per profiler; ids are never reused, so a destroyed
// profiler's entry can never match again.
struct ThreadRecords
{
    // Ids are handed out from 1, so 0 matches no profiler and the first lookup misses.
    uint64_t last_id = 0;
    ProfileThread* last = nullptr;
    std::vector<std::pair<uint64_t, ProfileThread*>> all;
};
thread_local ThreadRecords t_records;

// What the report prints of a node, with the profiler's cost taken out.
struct ReportNode
{
    const char* name = "";
    uint64_t total = 0;
    // Starts as the node's own overhead; remove_profiler_cost adds that of its descendants.
    uint64_t subtree_overhead = 0;
    double percent = 0;
    int32_t count = 0;
    bool always_show = false;
    bool always_descend = false;
    std::vector<ReportNode> children;
};

// Writes the trees of a profiler, one thread after the other.
class ReportWriter
{
public:
    ReportWriter(std::ostream& out, float threshold, uint64_t frequency)
        : out_(out), threshold_(threshold), frequency_(frequency)
    {
    }

    void write_thread(ProfileThread& thread);

private:
    static void take_open_time(ProfileNode& node);
    static ReportNode snapshot(const char* name, const ProfileNode& node);
    static void remove_profiler_cost(ReportNode& node);
    static void set_percent(ReportNode& node, uint64_t root_total);
    double seconds(uint64_t ticks) const;
    void print(const std::string& indent, const ReportNode& node);

    std::ostream& out_;
    float threshold_;
    uint64_t frequency_;
};

ReportNode ReportWriter::snapshot(const char* name, const ProfileNode& node)
{
    ReportNode copy;
    copy.name = name;
    copy.total = node.total;
    copy.subtree_overhead = node.overhead;
    copy.count = node.count;
    copy.always_show = node.always_show;
    copy.always_descend = node.always_descend;
    copy.children.reserve(node.children.size());
    for (const auto& [label, child] : node.children)
        copy.children.push_back(snapshot(label, *child));
    return copy;
}

void ReportWriter::remove_profiler_cost(ReportNode& node)
{
    // Children go first, so each has gathered its subtree's overhead before the parent adds it. A
    // node's own overhead comes off its ancestors' totals, not its own: with a total of 100 and a
    // child and grandchild costing 3 and 2, the node ends at 95 and the child loses 2. The total
    // stops at 0 instead of wrapping.
    uint64_t children_overhead = 0;
    for (ReportNode& child : node.children)
    {
        remove_profiler_cost(child);
        children_overhead += child.subtree_overhead;
    }
    node.subtree_overhead += children_overhead;
    node.total = node.total > children_overhead ? node.total - children_overhead : 0;
}

void ReportWriter::set_percent(ReportNode& node, uint64_t root_total)
{
    node.percent =
        root_total == 0 ? 0.0 : static_cast<double>(node.total) * 100.0 / static_cast<double>(root_total);
    for (ReportNode& child : node.children)
        set_percent(child, root_total);
}

double ReportWriter::seconds(uint64_t ticks) const
{
    // The integer division drops fractions of a millisecond: at a frequency of 1,000,000, 2,500
    // ticks give 0.002.
    return static_cast<double>(ticks * 1000 / frequency_) / 1000.0;
}

void ReportWriter::print(const std::string& indent, const ReportNode& node)
{
    // A node below the threshold still passes on to its children when always_descend is set;
    // otherwise its whole branch is skipped, even nodes marked always_show.
    const bool shown = !(threshold_ > node.percent);
    if (node.always_show || shown)
    {
        const double t = seconds(node.total);
        char text[160];
        if (!node.children.empty())
        {
            double c = 0;
            for (const ReportNode& child : node.children)
                c += seconds(child.total);
            // The bracketed number is the children's share of this node's time; a time cut down to
            // 0 would otherwise divide by zero.
            const double share = t == 0 ? 0.0 : c / t * 100.0;
            std::snprintf(text, sizeof text, "%0.2f%%[%0.2f]. time: %0.2f", static_cast<float>(node.percent),
                          static_cast<float>(share), static_cast<float>(t));
        }
        else
        {
            std::snprintf(text, sizeof text, "%0.2f%%. time: %0.2f", static_cast<float>(node.percent),
                          static_cast<float>(t));
        }
        out_ << indent << node.name << ": " << text;
        if (node.count >= 1)
        {
            std::snprintf(text, sizeof text, ". n: %d. average: %0.2f", node.count,
                          static_cast<float>(t * 1000.0 / node.count));
            out_ << text;
        }
        out_ << '\n' << std::flush;
    }
    if (node.always_descend || shown)
        for (const ReportNode& child : node.children)
            print(indent + "  ", child);
}

void ReportWriter::write_thread(ProfileThread& thread)
{
    for (auto& [label, child] : thread.root.children)
        if (child->active_scope != nullptr)
            take_open_time(*child);

    ReportNode root = snapshot("all", thread.root);
    root.total = 0;
    for (const ReportNode& child : root.children)
        root.total += child.total;
    remove_profiler_cost(root);
    // Has to follow the cost removal, because the percentages are relative to the reduced root
    // total.
    set_percent(root, root.total);

    out_ << "Time lost on profile: " << seconds(root.subtree_overhead) << '\n' << std::flush;
    print("", root);
}

// Counts an open scope (and the open scopes inside it) up to now without ending it.
void ReportWriter::take_open_time(ProfileNode& node)
{
    Stopwatch cost;
    cost.start();
    // Taking the time restarts the scope's measurement, so a later report does not count the same
    // ticks again.
    node.total += node.active_scope->take_elapsed();
    for (auto& [label, child] : node.children)
        if (child->active_scope != nullptr)
            take_open_time(*child);
    node.overhead += cost.elapsed();
}

} // namespace

Profiler::Profiler() : id_(g_next_profiler_id.fetch_add(1)) {}

// Defined here because destroying the records needs the full ProfileThread type, which the header
// only declares.
Profiler::~Profiler() = default;

Profiler& Profiler::process()
{
    static Profiler profiler;
    return profiler;
}

ProfileThread& Profiler::thread_record()
{
    ThreadRecords& records = t_records;
    if (records.last_id == id_)
        return *records.last;
    ProfileThread* found = nullptr;
    for (const auto& [id, record] : records.all)
        if (id == id_)
            found = record;
    if (found == nullptr)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // The vector holds pointers, so its growth leaves the record addresses cached by other
        // threads valid.
        threads_.push_back(std::make_unique<ProfileThread>());
        found = threads_.back().get();
        records.all.emplace_back(id_, found);
    }
    records.last_id = id_;
    records.last = found;
    return *found;
}

void Profiler::calibrate_once(ProfileNode& node)
{
    // A plain load first: the exchange would lock the bus on every scope.
    if (calibrated_.load(std::memory_order_relaxed) || calibrated_.exchange(true))
        return;
    Stopwatch elapsed;
    elapsed.start();
    for (int i = 0; i < calibration_rounds; ++i)
        ProfileScope measure(*this, calibration_label);
    const uint64_t e = elapsed.elapsed();
    // e is the time of the whole loop and o the part its scopes booked as overhead themselves; the
    // rest is spread over the rounds: e = 1500 and o = 500 give 10 ticks a scope.
    const uint64_t o = node.child(calibration_label).overhead;
    per_scope_overhead_.store(e > o ? (e - o) / calibration_rounds : 0, std::memory_order_relaxed);
}

void Profiler::write_report(std::ostream& out, float threshold)
{
    std::vector<ProfileThread*> threads;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& thread : threads_)
            threads.push_back(thread.get());
    }
    ReportWriter writer(out, threshold, clock_frequency());
    for (ProfileThread* thread : threads)
        writer.write_thread(*thread);
}

bool Profiler::write_report(const std::string& path, float threshold)
{
    std::ofstream out(path, std::ios::out | std::ios::trunc);
    if (!out)
        return false;
    write_report(out, threshold);
    // Closing flushes the buffer, so a write that fails only then still makes the result false.
    out.close();
    return !out.fail();
}

bool write_profile_report(float threshold)
{
    return Profiler::process().write_report(std::string("profile.log"), threshold);
}

} // namespace tavok
