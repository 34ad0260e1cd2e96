/*
 * Builds pak archives in a temporary working folder, loads them and checks what can be read back.
 * Archives come from PakWriter, which packs a real tree, or from PlainArchive and Scrambled, which
 * allow names and damage that a tree would not give. Lookups fold a name to one key, try the
 * entries of the loaded archives, and then fall back to the disk; many tests put a file of the
 * same name on disk to see which side answers. The last tests work on the global interface and the
 * free functions that use it.
 */
#include "zest/pak/PakInterface.h"

#include "PakTestSupport.h"
#include "zest/pak/PakAccess.h"
#include "zest/pak/PakWriter.h"
#include "zest/xml/XMLParser.h"

#include <gtest/gtest.h>
#include <numeric>

namespace
{

using paktest::Record;

// Finds the size by seeking to the end, then rewinds and reads it in one go. "<missing>" keeps a
// file that can't be opened apart from an empty one. Entries and plain disk files both pass
// through here, so a result alone does not tell where the bytes came from.
std::string ReadAll(Zest::PakInterfaceBase& pak, const std::string& name)
{
    Zest::PakFilePtr file = pak.FOpen(name, "rb");
    if (!file)
        return "<missing>";
    pak.FSeek(file.get(), 0, SEEK_END);
    std::string bytes(static_cast<size_t>(pak.FTell(file.get())), '\0');
    pak.FSeek(file.get(), 0, SEEK_SET);
    EXPECT_EQ(pak.FRead(bytes.data(), 1, bytes.size(), file.get()), bytes.size());
    return bytes;
}

// Holds each byte value once, zero, 10 and 13 among them, so any text translation or early stop at
// a zero would show.
std::string AllBytes()
{
    std::string bytes(256, '\0');
    std::iota(bytes.begin(), bytes.end(), '\0');
    return bytes;
}

class PakTest : public testing::Test
{
protected:
    // Packs the files, removes them from disk, and loads the archive.
    void PackAndLoad(const std::vector<Record>& files, const std::string& archive = "main.pak")
    {
        for (const Record& f : files)
            work_.Write(f.name, f.data);
        Zest::PakWriter writer;
        std::string error;
        // A failed ASSERT leaves just this helper; the calling test goes on with whatever has been
        // loaded.
        ASSERT_TRUE(writer.AddTree(work_.root().string(), "data", &error)) << error;
        ASSERT_TRUE(writer.Write(archive, &error)) << error;
        // Without this step a lost entry would go unnoticed, since reading would fall back to the
        // file on disk.
        std::filesystem::remove_all(work_.root() / "data");
        ASSERT_TRUE(pak_.AddPakFile(archive, &error)) << error;
    }

    // Declared before pak_, so the interface is destroyed first, while the folder with its archive
    // still exists.
    paktest::WorkFolder work_;
    Zest::PakInterface pak_;
};

TEST_F(PakTest, BuiltArchiveReadsBackEveryFileByteForByte)
{
    const std::vector<Record> files = {
        {"data/a.txt", "abc\r\nxyz"},
        {"data/Images/A.png", AllBytes()},
        {"data/sub/deeper/b.bin", std::string(100000, '\xf7')},
        {"data/empty.txt", ""},
    };
    PackAndLoad(files);
    for (const Record& f : files)
    {
        EXPECT_TRUE(pak_.IsInPak(f.name)) << f.name;
        EXPECT_EQ(ReadAll(pak_, f.name), f.data) << f.name;
    }
    const auto& entries = pak_.Entries();
    // The key is in upper case with forward slashes; the entry's own name field keeps the spelling
    // found on disk.
    ASSERT_TRUE(entries.count("DATA/IMAGES/A.PNG"));
    EXPECT_EQ(entries.at("DATA/IMAGES/A.PNG").name, "data/Images/A.png") << "stored names keep their case";
    EXPECT_TRUE(pak_.IsInPak("main.pak")) << "the archive itself is an entry";
}

TEST_F(PakTest, StdioOperationsOnAnEntry)
{
    // The length of 7 keeps the embedded zeros. Read as two-byte units, low byte first, the data
    // is A, 13, B and a single byte left over.
    PackAndLoad({{"data/a.txt", "abc\r\nxyz"}, {"data/w.bin", std::string("A\0\r\0B\0C", 7)}});
    Zest::PakFilePtr file = pak_.FOpen("data/a.txt", "r");
    ASSERT_TRUE(file);
    Zest::PakFile* f = file.get();

    char line[16];
    EXPECT_STREQ(pak_.FGetS(line, sizeof line, f), "abc\n") << "carriage returns are skipped";
    // A length of 3 leaves room for two characters and the closing zero; the rest of the line
    // stays for the next call.
    EXPECT_STREQ(pak_.FGetS(line, 3, f), "xy") << "at most length - 1 bytes";
    EXPECT_STREQ(pak_.FGetS(line, sizeof line, f), "z");
    EXPECT_EQ(pak_.FGetS(line, sizeof line, f), nullptr);
    EXPECT_NE(pak_.FEof(f), 0);

    pak_.FSeek(f, 0, SEEK_SET);
    std::string seen;
    // c must be an int: stored in a char, the byte 255 could not be told from EOF.
    for (int c; (c = pak_.FGetC(f)) != EOF;)
        seen.push_back(static_cast<char>(c));
    EXPECT_EQ(seen, "abc\nxyz") << "FGetC never returns 13";
    char raw[16];
    pak_.FSeek(f, 0, SEEK_SET);
    EXPECT_EQ(pak_.FRead(raw, 1, sizeof raw, f), 8u) << "FRead returns the bytes as stored";
    EXPECT_EQ(std::string(raw, 8), "abc\r\nxyz");

    // Position 2 is just before 'c'. The unget moves back to 1, so the next read gives the stored
    // 'b' and not the 'Q' passed in.
    pak_.FSeek(f, 2, SEEK_SET);
    EXPECT_EQ(pak_.UnGetC('Q', f), 'Q');
    EXPECT_EQ(pak_.FGetC(f), 'b') << "unget steps back; the character itself is not stored";

    struct SeekCase
    {
        int32_t start, offset;
        int origin;
        int32_t expected;
    };
    // Positions are held between 0 and the size, 8: from 3, a step of -9 gives 0, and 50 gives 8.
    // An unknown origin, 7 here, leaves the position at 4. FSeek returns 0 in each of these cases.
    const SeekCase seeks[] = {
        {0, 0, SEEK_END, 8},  {0, -5, SEEK_SET, 0}, {3, 2, SEEK_CUR, 5}, {3, -9, SEEK_CUR, 0},
        {0, 50, SEEK_SET, 8}, {0, -3, SEEK_END, 5}, {4, 1, 7, 4},
    };
    for (const SeekCase& s : seeks)
    {
        pak_.FSeek(f, s.start, SEEK_SET);
        EXPECT_EQ(pak_.FSeek(f, s.offset, s.origin), 0);
        EXPECT_EQ(pak_.FTell(f), s.expected) << s.start << " " << s.offset << " " << s.origin;
    }
    pak_.FSeek(f, 0, SEEK_SET);
    EXPECT_EQ(pak_.UnGetC('x', f), 'x');
    EXPECT_EQ(pak_.FTell(f), 0) << "never below the start";
    // Two elements of 3 bytes use 6 of the 8. The 2 bytes left do not make a whole element, so the
    // next call reports 0, as does an element size of zero.
    EXPECT_EQ(pak_.FRead(raw, 3, 2, f), 2u);
    EXPECT_EQ(pak_.FRead(raw, 3, 2, f), 0u) << "only whole elements count";
    EXPECT_EQ(pak_.FRead(raw, 0, 2, f), 0u);
    // Closing takes over the handle, so the raw pointer f must not be used from here on.
    EXPECT_EQ(pak_.FClose(std::move(file)), 0);

    Zest::PakFilePtr wide = pak_.FOpen("DATA\\W.BIN", "rb");
    ASSERT_TRUE(wide);
    EXPECT_EQ(pak_.FGetWC(wide.get()), u'A');
    EXPECT_EQ(pak_.FGetWC(wide.get()), u'B') << "the unit 13 is skipped";
    EXPECT_EQ(pak_.FGetWC(wide.get()), 0xFFFF) << "a lone last byte is the end";
    // The units lie at 0, 2 and 4. The byte at 6 has no partner, yet it is consumed, which leaves
    // the position at the size, 7.
    EXPECT_EQ(pak_.FTell(wide.get()), 7);
}

TEST_F(PakTest, NamesAreFoldedToOneKey)
{
    PackAndLoad({{"data/Images/A.png", "png"}});
    // The last name is absolute: the working folder is taken off its front before the lookup, so
    // it meets the same key as the relative ones.
    const std::string names[] = {
        "data/Images/A.png",
        "DATA\\IMAGES\\a.PNG",
        "data//images\\\\a.png",
        "data/sounds/../images/a.png",
        (work_.root() / "data/images/a.png").string(),
    };
    for (const std::string& name : names)
        EXPECT_EQ(ReadAll(pak_, name), "png") << name;
}

TEST(NormalizePakPath, FoldsSeparatorsCaseAndParentFolders)
{
    struct Case
    {
        const char* name;
        const char* key;
    };
    // A ".." removes the folder before it. In "A/B/../../../C" the first two remove B and A, and
    // the third finds nothing left and is dropped, giving "C". A ".." that opens the name is kept,
    // as in "../X", while a rooted name never climbs above "/". A single "." is left alone.
    const Case cases[] = {
        {"data/images//a.png", "DATA/IMAGES/A.PNG"},
        {"A\\B\\..\\C", "A/C"},
        {"A/..\\B", "B"},
        {"..\\X", "../X"},
        {".\\X", "./X"},
        {"\\..\\X", "/X"},
        {"A/../../X", "X"},
        {"a\\..\\..\\..\\x.txt", "X.TXT"},
        {"/A/../../X", "/X"},
        {"A/B/../../../C", "C"},
        {"/not/under/the/working/folder", "/NOT/UNDER/THE/WORKING/FOLDER"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Zest::NormalizePakPath(c.name), c.key) << c.name;
}

// More ".." than folders used to pop from an empty name, in a stored entry name as in a lookup.
TEST(PakParentFolders, PastTheTopStayAtTheTopOnEveryRoad)
{
    // Other tests reset the global interface, so a test that uses it starts with this object,
    // ahead of the first access to gPakInterfaceInstance.
    paktest::FreshProcessPak fresh;
    paktest::WorkFolder work;
    // Crafted by hand, because AddTree takes its names from real folders and would not store one
    // with ".." in it.
    work.Write("crafted.pak", paktest::Scrambled(paktest::PlainArchive({{"a\\..\\..\\x.xml", "<x/>"}})));
    Zest::PakInterface& pak = *Zest::gPakInterfaceInstance;
    ASSERT_TRUE(pak.AddPakFile("crafted.pak"));
    EXPECT_EQ(ReadAll(pak, "x.xml"), "<x/>");
    EXPECT_EQ(ReadAll(pak, "A/../../X.XML"), "<x/>");
    EXPECT_TRUE(pak.FileExists("a/../../../x.xml"));
    EXPECT_TRUE(pak.IsInPak("b\\..\\..\\x.xml"));
    Zest::FindData found;
    EXPECT_TRUE(pak.FindFirstFile("a/../../*.xml", found));
    // A match from an archive is reported by its key, hence in upper case.
    EXPECT_EQ(found.file_name, "X.XML");

    Zest::XMLParser reader;
    // The parser is given no interface. There is no x.xml on disk, so opening it shows that the
    // parser reads through the published one.
    ASSERT_TRUE(reader.OpenFile("q/../../x.xml"));
    Zest::XMLElement element;
    EXPECT_TRUE(reader.NextElement(element));
    EXPECT_EQ(element.Value, L"x");
}

TEST_F(PakTest, WritingModesAndMissingEntriesGoToTheDisk)
{
    PackAndLoad({{"data/a.txt", "packed"}});
    for (const char* mode : {"w", "r+"})
    {
        // Written anew for each mode, because opening with "w" empties the file.
        work_.Write("data/a.txt", "disk");
        Zest::PakFilePtr file = pak_.FOpen("data/a.txt", mode);
        ASSERT_TRUE(file) << mode;
        // A null Entry marks a handle on a disk file. Modes that can write must get one even when
        // an archive holds the name, since entries are read only.
        EXPECT_EQ(file->Entry(), nullptr) << mode;
    }
    EXPECT_EQ(ReadAll(pak_, "data/a.txt"), "packed") << "entries come before plain files";
    EXPECT_EQ(pak_.FOpen("data/none.txt", "rb"), nullptr);
    work_.Write("Data/Other/Plain.TXT", "plain");
    EXPECT_EQ(ReadAll(pak_, "data\\other\\plain.txt"), "plain") << "any letter case, either separator";
    EXPECT_TRUE(pak_.FileExists("DATA/OTHER"));
    // IsInPak looks at entries alone, whereas FileExists and FOpen also find files and folders on
    // disk.
    EXPECT_FALSE(pak_.IsInPak("DATA/OTHER/PLAIN.TXT"));
}

TEST_F(PakTest, LaterArchivesOverrideEarlierOnes)
{
    work_.Write("main.pak",
                paktest::Scrambled(paktest::PlainArchive({{"data\\a.txt", "old"}, {"data\\b.txt", "b"}})));
    // The same name twice in one directory: the later record wins, both data areas stay in order.
    work_.Write("patch.pak", paktest::Scrambled(paktest::PlainArchive(
                                 {{"DATA\\A.TXT", "first"}, {"x.txt", "x"}, {"data/a.txt", "second"}})));
    ASSERT_TRUE(pak_.AddPakFile("main.pak"));
    ASSERT_TRUE(pak_.AddPakFile("patch.pak"));
    EXPECT_EQ(ReadAll(pak_, "data/a.txt"), "second");
    // Overriding works name by name: patch.pak has no b.txt, so the one in main.pak is still
    // found.
    EXPECT_EQ(ReadAll(pak_, "data/b.txt"), "b");
    EXPECT_EQ(ReadAll(pak_, "x.txt"), "x");
}

TEST_F(PakTest, CraftedArchivesAreRefusedWithTheirFault)
{
    const std::string good = paktest::PlainArchive({{"data\\a.txt", "hello"}, {"data\\b.txt", "world"}});
    std::string pastEnd = good;
    // The record starts after the 8 header bytes. Two bytes and the 10 characters of the name come
    // before its size, so index 20 is the low byte of that size.
    pastEnd[8 + 2 + 10] = 100; // the first entry claims 100 bytes
    struct Case
    {
        const char* what;
        std::string plain;
        const char* fault;
    };
    // Each record of the good archive takes 24 bytes: 2 before the name, 10 for the name and 12
    // after it. Cutting at 8 + 2 * 24 therefore removes just the end record and the data, and 8 +
    // 24 + 5 stops inside the second record.
    const Case cases[] = {
        {"wrong magic", paktest::PlainArchive({{"data\\a.txt", "x"}}, 0xbac04ac1), "wrong magic"},
        {"wrong version", paktest::PlainArchive({{"data\\a.txt", "x"}}, 0xbac04ac0, 1), "version 1"},
        {"header cut short", good.substr(0, 6), "header is truncated"},
        // The directory then ends with the file, where no data can follow.
        {"no end record", good.substr(0, 8 + 2 * 24), "\"data\\a.txt\" extends past the end"},
        {"record cut short", good.substr(0, 8 + 24 + 5), "truncated after 1 entries"},
        {"data cut short", good.substr(0, good.size() - 1), "\"data\\b.txt\" extends past the end"},
        {"entry past the end", pastEnd, "\"data\\a.txt\" extends past the end"},
        {"empty file", "", "can't open or map"},
    };
    for (const Case& c : cases)
    {
        // A new interface for each case, so that nothing from an earlier archive can answer the
        // lookups.
        Zest::PakInterface pak;
        // Scrambling comes last, so the offsets used above to cut and patch refer to the plain
        // bytes.
        work_.Write("bad.pak", paktest::Scrambled(c.plain));
        // The bad archives use this same name. Reading "disk" back shows that a refused archive
        // leaves no entry behind, even when its first record was sound.
        work_.Write("data/a.txt", "disk");
        std::string error;
        EXPECT_FALSE(pak.AddPakFile("bad.pak", &error)) << c.what;
        EXPECT_NE(error.find("bad.pak: "), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.what << ": " << error;
        EXPECT_FALSE(pak.IsInPak("data/b.txt")) << c.what;
        EXPECT_EQ(ReadAll(pak, "data/a.txt"), "disk") << c.what << ": names fall back to the disk";
    }
    Zest::PakInterface pak;
    std::string error;
    EXPECT_FALSE(pak.AddPakFile("missing.pak", &error));
    EXPECT_EQ(error, "missing.pak: can't open or map the file");
}

TEST_F(PakTest, AHeaderAloneOrADirectoryWithoutItsEndRecordIsReadAsFarAsItGoes)
{
    // An archive without entries still has an end record; the first 8 bytes are the header alone.
    const std::string headerOnly = paktest::PlainArchive({}).substr(0, 8);
    // Two empty entries, then the file ends where the end record would stand.
    const std::string noEnd = paktest::PlainArchive({{"data\\e.txt", ""}, {"data\\f.txt", ""}});
    // A missing end record is tolerated here because the entries are empty and need no data after
    // the directory. With 5-byte files the same cut is refused in the test above.
    const struct
    {
        const char* what;
        std::string plain;
        std::vector<std::string> entries;
    } cases[] = {
        {"header alone", headerOnly, {}},
        {"no end record", noEnd.substr(0, noEnd.size() - 1), {"DATA/E.TXT", "DATA/F.TXT"}},
    };
    for (const auto& c : cases)
    {
        Zest::PakInterface pak;
        work_.Write("thin.pak", paktest::Scrambled(c.plain));
        std::string error;
        ASSERT_TRUE(pak.AddPakFile("thin.pak", &error)) << c.what << ": " << error;
        std::vector<std::string> keys;
        for (const auto& [key, entry] : pak.Entries())
            if (key != "THIN.PAK")
                keys.push_back(key);
        EXPECT_EQ(keys, c.entries) << c.what;
        for (const std::string& key : keys)
            EXPECT_EQ(ReadAll(pak, key), "") << c.what;
    }
}

TEST_F(PakTest, WildcardSearchReportsEntriesThenDisk)
{
    PackAndLoad({{"data/a.png", "a"}, {"data/sub/b.png", "b"}, {"data/sub/c.png", "c"}, {"data/z.txt", "z"}});
    work_.Write("data/disk.png", "d");

    const auto search = [&](const std::string& pattern)
    {
        std::vector<std::string> found;
        Zest::FindData data;
        std::unique_ptr<Zest::PakSearch> handle = pak_.FindFirstFile(pattern, data);
        // FindFirstFile already fills data with the first match, so the loop stores it before
        // asking for the next. Without a match the handle is null, the loop is skipped, and
        // FindClose must still return true.
        for (bool more = handle != nullptr; more; more = pak_.FindNextFile(handle.get(), data))
            found.push_back(data.file_name + ((data.attributes & 0x10) ? "/" : ""));
        EXPECT_TRUE(pak_.FindClose(std::move(handle)));
        return found;
    };
    // Folders are not stored as records: SUB is derived from the names below it and appears once
    // for its two files. Disk matches come after the entries and keep their own letter case.
    EXPECT_EQ(search("data\\*"), (std::vector<std::string>{"A.PNG", "SUB/", "Z.TXT", "disk.png"}));
    EXPECT_EQ(search("data/*.png"), (std::vector<std::string>{"A.PNG", "disk.png"}));
    // As on Windows, "*.*" also matches names without a dot, here SUB.
    EXPECT_EQ(search("DATA/*.*"), (std::vector<std::string>{"A.PNG", "SUB/", "Z.TXT", "disk.png"}));
    EXPECT_EQ(search("data/sub/*"), (std::vector<std::string>{"B.PNG", "C.PNG"}));
    EXPECT_EQ(search("data/a.png"), (std::vector<std::string>{})) << "no star, no entry; nothing on disk";
    EXPECT_TRUE(search("nothing/*").empty());
    work_.Write("other/Only.txt", "o");
    EXPECT_EQ(search("OTHER/*.TXT"), (std::vector<std::string>{"Only.txt"}))
        << "no entry matches: the disk answers";

    Zest::FindData data;
    auto handle = pak_.FindFirstFile("data/*.png", data);
    ASSERT_TRUE(handle);
    // The size belongs to the first match, A.PNG, which holds one byte.
    EXPECT_EQ(data.size_low, 1u);
}

TEST(PakPublication, TheFirstInterfaceIsPublishedAndWithdrawnWhenDestroyed)
{
    paktest::FreshProcessPak fresh;
    ASSERT_TRUE(Zest::gPakInterfaceInstance) << "created before main";
    EXPECT_EQ(Zest::GetPakInterface(), Zest::gPakInterfaceInstance.get());
    {
        Zest::PakInterface second;
        EXPECT_EQ(Zest::GetPakInterface(), Zest::gPakInterfaceInstance.get())
            << "only the first is published";
    }
    // Destroying the instance must also clear the published pointer, or GetPakInterface would hand
    // out a dead object.
    Zest::gPakInterfaceInstance.reset();
    EXPECT_EQ(Zest::GetPakInterface(), nullptr) << "no dangling pointer once it is gone";
    {
        // The place is free again, so the next interface constructed takes it, even a local one,
        // and gives it up at the end of its scope.
        Zest::PakInterface next;
        EXPECT_EQ(Zest::GetPakInterface(), &next) << "a reader sees an instance published later";
    }
    EXPECT_EQ(Zest::GetPakInterface(), nullptr);
}

TEST(PakWrappers, ReadThePublishedArchivesOrThePlainDisk)
{
    paktest::FreshProcessPak fresh;
    paktest::WorkFolder work;
    work.Write("main.pak", paktest::Scrambled(paktest::PlainArchive({{"data\\a.txt", "ab\r\nc"}})));
    work.Write("Data/Plain.txt", "plain\r\n");
    ASSERT_TRUE(Zest::gPakInterfaceInstance);
    ASSERT_TRUE(Zest::gPakInterfaceInstance->AddPakFile("main.pak"));

    Zest::PakFilePtr packed = Zest::PakFOpen("DATA/A.TXT", "rt");
    ASSERT_TRUE(packed);
    char line[8];
    EXPECT_STREQ(Zest::PakFGetS(line, sizeof line, packed.get()), "ab\n");
    EXPECT_EQ(Zest::PakFClose(std::move(packed)), 0);

    Zest::gPakInterfaceInstance.reset();
    ASSERT_EQ(Zest::GetPakInterface(), nullptr);
    // This name exists in the archive alone and was never written to disk, so opening it must now
    // fail.
    EXPECT_FALSE(Zest::PakFOpen("data/a.txt", "r")) << "without an interface only the disk is read";
    EXPECT_TRUE(Zest::PakFileExists("data\\PLAIN.TXT"));
    Zest::PakFilePtr plain = Zest::PakFOpen("data\\PLAIN.TXT", "r");
    ASSERT_TRUE(plain);
    EXPECT_EQ(Zest::PakFGetC(plain.get()), 'p');
    EXPECT_EQ(Zest::PakUnGetC('p', plain.get()), 'p');
    EXPECT_STREQ(Zest::PakFGetS(line, sizeof line, plain.get()), "plain\n")
        << "text mode drops carriage returns";
    EXPECT_EQ(Zest::PakFGetC(plain.get()), EOF);
    EXPECT_NE(Zest::PakFEof(plain.get()), 0);
    Zest::PakFSeek(plain.get(), 0, SEEK_END);
    // Seeking and telling count stored bytes: "plain" with its carriage return and line feed is 7,
    // although reading in text mode gave 6 characters.
    EXPECT_EQ(Zest::PakFTell(plain.get()), 7);
    EXPECT_EQ(Zest::PakFClose(std::move(plain)), 0);
}

} // namespace
