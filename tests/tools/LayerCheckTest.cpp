/*
 * Tests the checker that keeps source layers from including what lies above them, at three levels.
 * Single texts are judged in a table of cases, a small tree on disk is walked by the library, and
 * the built program is run on that tree for its exit code and output. The tree starts out right,
 * and the tests that need a fault add one wrong file, so the fault they find must come from that
 * file.
 */
#include "layercheck/IncludeChecker.h"
#include "platform/ScratchFolder.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/wait.h>

namespace
{

using layercheck::IncludeChecker;
using layercheck::IncludeFault;

// Joins the faults one to a line, so a failed check prints what was found instead of a bare count.
std::string texts(const std::vector<IncludeFault>& faults)
{
    std::string all;
    for (const IncludeFault& fault : faults)
        all += fault.text() + "\n";
    return all;
}

// One row of the table: the path the text pretends to have, the text itself and the expected
// verdict. The path matters because it decides the layer the include is judged from.
struct IncludeCase
{
    const char* file;
    const char* text;
    const char* fault; // a part of the one fault's text, or null when the include is fine
};

// Names the case in the test list by its file and text.
void PrintTo(const IncludeCase& c, std::ostream* out)
{
    // Line breaks become blanks so that each case stays on one line. GoogleTest finds this
    // function by the type of its argument, so it must stay in the namespace of IncludeCase.
    std::string text = c.text;
    std::replace(text.begin(), text.end(), '\n', ' ');
    *out << c.file << ": " << text;
}

class LayerCheckCases : public testing::TestWithParam<IncludeCase>
{
};

TEST_P(LayerCheckCases, JudgesEachIncludeByWhereItPoints)
{
    const IncludeCase& c = GetParam();
    ScratchFolder root;
    // The text is handed over directly and nothing is written to the folder, so these cases are
    // judged without the included files being there.
    const std::vector<IncludeFault> faults = IncludeChecker(root.path()).check_text(c.file, c.text);
    if (!c.fault)
    {
        EXPECT_TRUE(faults.empty()) << texts(faults);
        return;
    }
    // Exactly one fault is wanted, so a case also fails when a right include beside the wrong one
    // is reported. Stopping here also guards the access to faults[0].
    ASSERT_EQ(faults.size(), 1u) << texts(faults);
    EXPECT_NE(faults[0].text().find(c.fault), std::string::npos) << faults[0].text();
}

INSTANTIATE_TEST_SUITE_P(
    Includes, LayerCheckCases,
    testing::Values(
        IncludeCase{"zest/a/A.cpp", "#include \"platform/x/X.h\"\n", nullptr},
        IncludeCase{"tavok/a/A.h", "#pragma once\n#include <zest/graphics/Color.h>\n", nullptr},
        IncludeCase{"zest/a/A.h", "#pragma once\n\n#include \"tavok/b/B.h\"\n",
                    "zest/a/A.h:3: #include \"tavok/b/B.h\": points up from zest to tavok"},
        IncludeCase{"lumo/a/A.cpp", "  #  include <sunvale/Game.h>\n", "points up from lumo to sunvale"},
        IncludeCase{"sunvale/A.cpp", "#include \"tests/support/Fixture.h\"\n",
                    "points up from sunvale to tests"},
        IncludeCase{"tests/zest/a/T.cpp", "#include \"lumo/x/X.h\"\n", "points up from tests/zest to lumo"},
        IncludeCase{"fuzz/f.cpp", "#include \"sunvale/x/X.h\"\n", nullptr},
        // Platform headers: only the platform and its own tests; tests may run programs.
        IncludeCase{"platform/window/W.cpp", "#include <SDL2/SDL.h>\n#include <X11/Xlib.h>\n", nullptr},
        IncludeCase{"tests/platform/W.cpp", "#include <SDL2/SDL.h>\n#include <fcntl.h>\n", nullptr},
        IncludeCase{"zest/a/A.cpp", "#include <SDL2/SDL.h>\n", "SDL header; only platform/ may include it"},
        IncludeCase{"zest/a/A.cpp", "#include \"SDL.h\"\n", "SDL header"},
        IncludeCase{"tavok/a/A.cpp", "#include <sys/stat.h>\n", "POSIX header"},
        IncludeCase{"lumo/a/A.cpp", "#include <pthread.h>\n", "POSIX header"},
        IncludeCase{"sunvale/main.cpp", "#include <X11/Xlib.h>\n", "X11 header"},
        IncludeCase{"tests/tavok/T.cpp", "#include <sys/wait.h>\n#include <unistd.h>\n#include <signal.h>\n",
                    nullptr},
        IncludeCase{"tests/tavok/T.cpp", "#include <dlfcn.h>\n", "(tests may include unistd.h"},
        IncludeCase{"bench/bench_x.cpp", "#include <SDL2/SDL.h>\n", nullptr},
        IncludeCase{"bench/bench_x.cpp", "#include <unistd.h>\n", "POSIX header"},
        IncludeCase{"tools/t/main.cpp", "#include <dirent.h>\n", "POSIX header"},
        IncludeCase{"zest/a/A.cpp", "#include <csignal>\n#include <thread>\n#include <cstdio>\n", nullptr},
        // What the compiler never reads is not an include.
        IncludeCase{"zest/a/A.cpp", "// #include \"lumo/x.h\"\n/* a\n#include <unistd.h>\n*/\n", nullptr},
        IncludeCase{"zest/a/A.cpp", "const char* glob = \"data/*\";\n#include \"lumo/x.h\"\n",
                    "zest/a/A.cpp:2: #include \"lumo/x.h\""},
        IncludeCase{"zest/a/A.cpp", "auto s = R\"x(\n#include <unistd.h>\n)x\";\n#include <fcntl.h>\n",
                    "zest/a/A.cpp:4: #include <fcntl.h>"}));

// A small tree with one wrong include among right ones: the program names it and fails.
class LayerCheckTree : public testing::Test
{
protected:
    void SetUp() override
    {
        tree_.write("platform/files/File.h", "#pragma once\n#include <unistd.h>\n");
        // "Entry.h" has no folder in front and is found beside Pak.h, which keeps it within zest.
        tree_.write("zest/pak/Pak.h",
                    "#pragma once\n#include \"platform/files/File.h\"\n#include \"Entry.h\"\n");
        tree_.write("zest/pak/Entry.h", "#pragma once\n");
        tree_.write("tavok/io/Stream.h", "#pragma once\n#include \"zest/pak/Pak.h\"\n");
        // Quoted includes resolve as the compiler does: the tests' support beside a layer of the
        // same name, and a relative path that climbs into another layer.
        tree_.write("tests/platform/Scratch.h", "#pragma once\n");
        tree_.write("tests/zest/pak/PakTest.cpp",
                    "#include \"platform/Scratch.h\"\n#include \"zest/pak/Pak.h\"\n#include <sys/wait.h>\n");
        tree_.write("tests/data/fixture.h", "#include \"sunvale/Game.h\"\n");
    }

    ScratchFolder tree_;
};

TEST_F(LayerCheckTree, ARightTreePasses)
{
    const layercheck::CheckResult result = IncludeChecker(tree_.path()).check_tree();
    // The six are File.h, Pak.h, Entry.h, Stream.h, Scratch.h and PakTest.cpp; fixture.h is the
    // seventh file written and must not be counted.
    EXPECT_EQ(result.files_read, 6); // tests/data holds fixtures, not sources
    EXPECT_TRUE(result.faults.empty()) << texts(result.faults);
}

TEST_F(LayerCheckTree, FindsAWrongIncludeByARelativePath)
{
    tree_.write("zest/pak/PakFile.cpp", "#include \"Pak.h\"\n#include \"../../tavok/io/Stream.h\"\n");
    const layercheck::CheckResult result = IncludeChecker(tree_.path()).check_tree();
    ASSERT_EQ(result.faults.size(), 1u) << texts(result.faults);
    // The fault quotes the path as it was written, while the layers come from where that path
    // leads.
    EXPECT_EQ(result.faults[0].text(),
              "zest/pak/PakFile.cpp:2: #include \"../../tavok/io/Stream.h\": points up from zest to tavok");
}

// Returns the program's exit code, or -1 if it did not end normally, for instance through a
// signal. Standard error is sent to the same file as standard output, so the tests find messages
// from either one there. The quotes keep a path with blanks together.
int run_checker(const std::string& root, const std::string& output)
{
    const int status =
        std::system((std::string(SUNVALE_LAYERCHECK) + " '" + root + "' > '" + output + "' 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(LayerCheckTree, TheProgramFailsOnAWrongIncludeAndNamesIt)
{
    // The output file lies inside the tree being checked. That does no harm to the count, since a
    // .txt file is not taken as a source, as the readme case below shows.
    const std::string output = tree_.path("out.txt");
    // The untouched tree must give 0 first, so that the 1 further down can be put down to the
    // added file.
    ASSERT_EQ(run_checker(tree_.path(), output), 0) << ScratchFolder::read(output);

    tree_.write("zest/pak/Pak.cpp", "#include \"zest/pak/Pak.h\"\n\n#include \"lumo/xml/Document.h\"\n");
    EXPECT_EQ(run_checker(tree_.path(), output), 1);
    const std::string text = ScratchFolder::read(output);
    EXPECT_NE(text.find("zest/pak/Pak.cpp:3: #include \"lumo/xml/Document.h\": points up from zest to lumo"),
              std::string::npos)
        << text;
}

TEST_F(LayerCheckTree, TheProgramRefusesARootWithoutSources)
{
    const std::string output = tree_.path("out.txt");
    // Exit code 2 stands apart from 1: the check could not be made at all, as opposed to a wrong
    // include being found.
    EXPECT_EQ(run_checker(tree_.path("missing"), output), 2);
    EXPECT_NE(ScratchFolder::read(output).find("missing: not a folder"), std::string::npos);
    // A folder that exists but holds no source must fail too, or a mistyped root would pass as a
    // tree without faults.
    tree_.write("empty/readme.txt", "");
    EXPECT_EQ(run_checker(tree_.path("empty"), output), 2);
    EXPECT_NE(ScratchFolder::read(output).find("no sources found"), std::string::npos);
}

} // namespace
