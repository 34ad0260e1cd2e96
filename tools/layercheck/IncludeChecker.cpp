/*
 * Checks that source files include only what their layer allows. The tree walk reads each source
 * below the known top folders and hands its text to the text check, which blanks comments and raw
 * strings, picks out include directives and resolves each name much as the compiler would. A name
 * that leads to a known folder is judged by height: pointing up is a fault. Other names are judged
 * by the platform library they belong to, which is left to platform code apart from a few
 * exceptions for tests and benchmarks.
 */
#include "layercheck/IncludeChecker.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <utility>

namespace layercheck
{
namespace
{

namespace fs = std::filesystem;

// Lowest first: a file may include its own layer and those before it.
constexpr std::array<std::string_view, 5> layers = {"platform", "zest", "tavok", "lumo", "sunvale"};
// The height of the user folders, one above the last layer's index: 5 against 4 for sunvale, so
// they may include every layer.
constexpr int top = static_cast<int>(layers.size());
// Folders that use the layers; nothing below includes them.
constexpr std::array<std::string_view, 4> users = {"tests", "bench", "fuzz", "tools"};
// Folders below the users that hold data, not sources.
constexpr std::array<std::string_view, 2> data_folders = {"tests/data", "fuzz/seeds"};

// Tests start and stop the programs they test: these headers, and no others, serve for that.
constexpr std::array<std::string_view, 5> process_headers = {"unistd.h", "sys/types.h", "sys/wait.h",
                                                             "signal.h", "spawn.h"};

// Compared as whole names, so signal.h counts as POSIX while the standard csignal does not.
constexpr std::array<std::string_view, 32> posix_headers = {
    "aio.h",     "alloca.h", "dirent.h",  "dlfcn.h",  "elf.h",     "err.h",      "execinfo.h", "fcntl.h",
    "fnmatch.h", "ftw.h",    "glob.h",    "grp.h",    "iconv.h",   "langinfo.h", "libgen.h",   "link.h",
    "malloc.h",  "mqueue.h", "netdb.h",   "poll.h",   "pthread.h", "pwd.h",      "sched.h",    "semaphore.h",
    "signal.h",  "spawn.h",  "strings.h", "syslog.h", "termios.h", "ucontext.h", "unistd.h",   "utime.h"};
// The closing slash matters: "net/" matches net/if.h but not a header called network.h.
constexpr std::array<std::string_view, 6> posix_folders = {"sys/",     "linux/", "asm/",
                                                           "netinet/", "arpa/",  "net/"};

template <size_t N> bool contains(const std::array<std::string_view, N>& list, std::string_view name)
{
    return std::find(list.begin(), list.end(), name) != list.end();
}

template <size_t N>
bool starts_with_any(std::string_view name, const std::array<std::string_view, N>& prefixes)
{
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](std::string_view p) { return name.starts_with(p); });
}

// Which platform library a header belongs to; empty for the standard library and the rest.
std::string_view platform_library(std::string_view header)
{
    // A bare prefix, so SDL.h, SDL_image.h and SDL2/SDL.h all match.
    if (header.starts_with("SDL"))
        return "SDL";
    if (header.starts_with("X11/"))
        return "X11";
    if (contains(posix_headers, header) || starts_with_any(header, posix_folders))
        return "POSIX";
    return {};
}

// Where a file sits: its height, and what it may include of the platform's headers.
struct Place
{
    int level = top;
    std::string name; // the layer or the user folder
    // Set for platform/ and for its tests in tests/platform; such files may include any platform
    // header.
    bool platform_code = false;
    bool test = false;
    bool bench = false;
};

// Judges by the leading folder names alone, without looking at the disk. "zest/imagefile/Image.h"
// gets height 1; a path outside the known folders gets nothing and is not checked.
std::optional<Place> place_of(const fs::path& relative)
{
    std::vector<std::string> parts;
    for (const fs::path& part : relative)
        parts.push_back(part.string());
    if (parts.empty())
        return std::nullopt;
    for (int i = 0; i < top; ++i)
    {
        if (parts[0] == layers[i])
            return Place{i, parts[0], i == 0, false, false};
    }
    if (!contains(users, parts[0]))
        return std::nullopt;
    Place place{top, parts[0], false, parts[0] == "tests", parts[0] == "bench"};
    // A layer's tests link that layer alone, so they sit at its height.
    for (int i = 0; place.test && parts.size() > 2 && i < top; ++i)
    {
        // tests/lumo/a.cpp drops from height 5 to 3 and is named "tests/lumo". A file directly in
        // tests/, or in a folder not named after a layer, stays at the top and may include
        // everything.
        if (parts[1] == layers[i])
        {
            place.level = i;
            place.name = "tests/" + parts[1];
            place.platform_code = i == 0;
        }
    }
    return place;
}

bool is_identifier_char(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The text with comments and raw-string bodies blanked (lines kept), so that neither an
// include inside them nor a "/*" inside a string misleads the reading.
std::string code_only(const std::string& in)
{
    // Each character yields exactly one, so line numbers in the result match the source. Ordinary
    // literals are copied, not blanked, because the name in a quoted include is one of them.
    std::string out;
    out.reserve(in.size());
    const size_t n = in.size();
    auto blank_until = [&](size_t from, size_t end)
    {
        for (size_t k = from; k < end; ++k)
            out += in[k] == '\n' ? '\n' : ' ';
    };
    size_t i = 0;
    while (i < n)
    {
        const char c = in[i];
        const char next = i + 1 < n ? in[i + 1] : '\0';
        if (c == '/' && next == '/')
        {
            // Stops before the line break, which the next round copies.
            const size_t end = std::min(in.find('\n', i), n);
            blank_until(i, end);
            i = end;
        }
        else if (c == '/' && next == '*')
        {
            const size_t close = in.find("*/", i + 2);
            // A comment that is never closed runs to the end of the text.
            const size_t end = close == std::string::npos ? n : close + 2;
            blank_until(i, end);
            i = end;
        }
        else if (c == 'R' && next == '"')
        {
            // Steps back over the identifier that ends in this R. Only an encoding prefix, or
            // none, makes a raw string: u8R"( does, while a macro name such as FOOR before a quote
            // does not.
            size_t start = i;
            while (start > 0 && is_identifier_char(in[start - 1]))
                --start;
            const std::string prefix = in.substr(start, i - start);
            const size_t open = in.find('(', i + 2);
            if ((prefix.empty() || prefix == "L" || prefix == "u" || prefix == "U" || prefix == "u8") &&
                open != std::string::npos)
            {
                // R"x(a)x" has the delimiter x, so only )x" ends it; quotes and comment marks
                // before that are content.
                const std::string closing = ")" + in.substr(i + 2, open - i - 2) + "\"";
                const size_t close = in.find(closing, open);
                const size_t end = close == std::string::npos ? n : close + closing.size();
                out += "R\"";
                blank_until(i + 2, end);
                i = end;
            }
            else
            {
                out += c;
                ++i;
            }
        }
        else if (c == '"' || (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(in[i - 1])))))
        {
            // A quoted literal ends at its unescaped quote or at the end of the line.
            out += c;
            // An apostrophe right after a hex digit does not get here: in 1'000 it separates
            // digits, and taking it for an opening quote would swallow the rest of the line.
            ++i;
            while (i < n && in[i] != c && in[i] != '\n')
            {
                // Takes the backslash together with what follows, so an escaped quote does not end
                // the literal and an escaped line break carries it on to the next line.
                if (in[i] == '\\' && i + 1 < n)
                    out += in[i++];
                out += in[i++];
            }
            if (i < n && in[i] == c)
                out += in[i++];
        }
        else
        {
            out += c;
            ++i;
        }
    }
    return out;
}

// The header an include directive names and its opening quote or bracket; nothing for any
// other line.
std::optional<std::pair<char, std::string>> include_of(std::string_view line)
{
    // Blanks may stand before the hash, after it and after the word include. Blanked comments
    // count as well, since they have become spaces.
    auto skip_blanks = [&](size_t i)
    {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        return i;
    };
    size_t i = skip_blanks(0);
    if (i >= line.size() || line[i] != '#')
        return std::nullopt;
    i = skip_blanks(i + 1);
    if (line.substr(i, 7) != "include")
        return std::nullopt;
    i = skip_blanks(i + 7);
    // Turns away include_next and includes that name a macro, as neither goes on with a quote or
    // bracket here.
    if (i >= line.size() || (line[i] != '"' && line[i] != '<'))
        return std::nullopt;
    const size_t end = line.find(line[i] == '"' ? '"' : '>', i + 1);
    // An unclosed or empty name is no include.
    if (end == std::string_view::npos || end == i + 1)
        return std::nullopt;
    return std::make_pair(line[i], std::string(line.substr(i + 1, end - i - 1)));
}

} // namespace

std::string IncludeFault::text() const
{
    // Gives, for example, lumo/a.cpp:12: #include <SDL.h>: SDL header; only platform/ may include
    // it.
    return file + ":" + std::to_string(line) + ": #include " + include + ": " + reason;
}

IncludeChecker::IncludeChecker(std::filesystem::path root) : root_(std::move(root)) {}

// The text comes from the caller, but the included names are looked up on disk below the root. The
// relative path decides which rules hold, so it must start with the top folder.
std::vector<IncludeFault> IncludeChecker::check_text(const std::string& relative,
                                                     const std::string& text) const
{
    std::vector<IncludeFault> faults;
    const std::optional<Place> from = place_of(fs::path(relative));
    if (!from)
        return faults;

    const fs::path folder = fs::path(relative).parent_path();
    std::istringstream lines(code_only(text));
    std::string line;
    // Counts from 1, and moves on for lines without an include too.
    for (int number = 1; std::getline(lines, line); ++number)
    {
        const auto directive = include_of(line);
        if (!directive)
            continue;
        const bool quoted = directive->first == '"';
        const std::string& name = directive->second;
        const std::string written = quoted ? "\"" + name + "\"" : "<" + name + ">";

        // The places the compiler looks, in its order: the file's own folder for quotes, then the
        // tests' own root for tests, then the repository root that holds the layer folders.
        std::vector<fs::path> candidates;
        // For "support/x.h" in tests/lumo/a.cpp the candidates are tests/lumo/support/x.h,
        // tests/support/x.h and support/x.h, and the first that exists wins.
        if (quoted)
            candidates.push_back(folder / name);
        if (from->test)
            candidates.push_back(fs::path("tests") / name);
        candidates.push_back(fs::path(name));
        std::optional<Place> target;
        for (const fs::path& candidate : candidates)
        {
            // Normalising first means that "../sunvale/a.h" written in lumo/ is judged as
            // sunvale/a.h. A path that still starts with ".." leaves the root and is passed over.
            const fs::path normal = candidate.lexically_normal();
            if (!normal.empty() && *normal.begin() != ".." && fs::is_regular_file(root_ / normal))
            {
                target = place_of(normal);
                break;
            }
        }
        // With no place found so far, the written name decides: "sunvale/x.h" counts as sunvale
        // even if no such file exists.
        if (!target)
            target = place_of(fs::path(name).lexically_normal());

        if (target)
        {
            // Test programs may compile the shared test support and the fuzz harnesses they run.
            const bool test_infrastructure =
                from->test && (target->name == "tests" || target->name == "fuzz");
            // Equal heights pass, so lumo may include lumo. The exemption compares the plain names
            // "tests" and "fuzz": a test in tests/zest may use tests/support, but including from
            // tests/lumo is a fault.
            if (target->level > from->level && !test_infrastructure)
                faults.push_back(
                    {relative, number, written, "points up from " + from->name + " to " + target->name});
            // A name that leads into the repository is never matched against the platform lists,
            // even if it looks like a system header.
            continue;
        }
        const std::string_view library = platform_library(name);
        // No library means a standard or other outside header, about which there is no rule.
        if (library.empty() || from->platform_code)
            continue;
        // Matches the exact header, so a test may include unistd.h but not pthread.h.
        if (from->test && contains(process_headers, name))
            continue;
        if (from->bench && library == "SDL")
            continue; // benchmarks measure SDL's own routines beside ours
        std::string reason = std::string(library) + " header; only platform/ may include it";
        // Tells the author of a test which POSIX headers are open to it; an SDL or X11 fault has
        // no such list.
        if (from->test && library == "POSIX")
            reason += " (tests may include unistd.h, sys/types.h, sys/wait.h, signal.h and spawn.h to run "
                      "programs)";
        faults.push_back({relative, number, written, reason});
    }
    return faults;
}

// A missing root or an unreadable source throws rather than letting the check pass on less than it
// should have read. A top folder that does not exist is merely skipped.
CheckResult IncludeChecker::check_tree() const
{
    if (!fs::is_directory(root_))
        throw std::runtime_error(root_.string() + ": not a folder");
    static const std::array<std::string_view, 9> extensions = {".h",   ".hh",  ".hpp", ".c",  ".cc",
                                                               ".cpp", ".cxx", ".inl", ".ipp"};
    CheckResult result;
    // Other folders at the root are not walked, since the text check has no rules for them.
    std::vector<std::string> top_folders(layers.begin(), layers.end());
    top_folders.insert(top_folders.end(), users.begin(), users.end());
    for (const std::string& top_folder : top_folders)
    {
        if (!fs::is_directory(root_ / top_folder))
            continue;
        for (auto it = fs::recursive_directory_iterator(root_ / top_folder);
             it != fs::recursive_directory_iterator(); ++it)
        {
            // Forward slashes on every platform, as the data folder names and the leading folder
            // names are compared in that form.
            const std::string relative = it->path().lexically_relative(root_).generic_string();
            if (it->is_directory() && contains(data_folders, relative))
            {
                // Stops the iterator from going into the data folder, whose files may have source
                // extensions without being sources.
                it.disable_recursion_pending();
                continue;
            }
            if (!it->is_regular_file() || !contains(extensions, it->path().extension().string()))
                continue;
            std::ifstream in(it->path(), std::ios::binary);
            if (!in)
                throw std::runtime_error(relative + ": cannot be read");
            std::ostringstream text;
            // An empty file puts nothing in and sets the stream's fail bit, but str() still gives
            // the empty text and the file counts as read.
            text << in.rdbuf();
            ++result.files_read;
            std::vector<IncludeFault> found = check_text(relative, text.str());
            result.faults.insert(result.faults.end(), found.begin(), found.end());
        }
    }
    // Directory iteration has no fixed order, so sorting makes two runs report alike. A line
    // yields at most one fault, so file and line settle the order completely.
    std::sort(result.faults.begin(), result.faults.end(),
              [](const IncludeFault& a, const IncludeFault& b)
              { return std::tie(a.file, a.line) < std::tie(b.file, b.line); });
    return result;
}

} // namespace layercheck
