/*
 * Parses small manifests and checks the records, groups, warnings and error texts that the manager
 * builds from them. The Manifest helper supplies the root element around the text it is given and
 * puts one line before it, so line numbers in messages are one higher than in the literal; Xml
 * writes the text as it stands, which the malformed cases need. Defaults, records and the first
 * error stay in the manager from one parse to the next, so the order of the parses within a test
 * matters.
 */
#include "ResourceTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using resource_test::ResourceFixture;
using Zest::ImageAnimation;
using Zest::ResourceManager;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ManifestTest : public ResourceFixture
{
};

TEST_F(ManifestTest, RecordsTakeTheirAttributesAndTheDefaultsCarryAcrossSectionsAndFiles)
{
    // The first section covers the ways to write a record. An image without an id takes its file
    // name without folder or ending, here Hero, after the prefix IMG_. Flags such as nopal=""
    // count by being present, whatever their value. The default path is written with a backslash
    // and must come out with a forward one. The section Menu sets no defaults, to show that path
    // and prefix last beyond the end of Common.
    const std::string first = Manifest("first.xml", R"(
<Resources id="Common">
  <SetDefaults path="data\" idprefix="IMG_/"/>
  <Image path="images/Hero.png"/>
  <Image id="strip" path="images/walk" nopal="" a4r4g4b4="1" a8r8g8b8="" ddsurface="" minsubdivide=""
         noalpha="" nobits="" alphaimage="images/walk_a" alphagrid="images/cel_a" alphacolor="ff00ff"
         variant="mirror" cols="4" anim="PingPong" framedelay="7" begindelay="20" enddelay="30"/>
  <Image id="prog" path="!program"/>
  <Image id="flag" path="!flagged"></Image>
  <Sound path="sounds/Click" volume="0.5" pan="-300"/>
  <Font id="small" path="fonts/small.txt" tags="bold, shadow
big"/>
  <Font id="Big" path="!sys:DejaVu Sans" size="12" bold="" underline=""/>
  <Font id="alias" path="!ref:small" image="fonts/pic.png"/>
</Resources>
<Resources id="Menu">
  <Image id="" path="menu/back.png" rows="3"/>
</Resources>
)");
    ASSERT_TRUE(manager.ParseManifestFile(first)) << manager.GetErrorText();
    // Names the group in lower case and sets no defaults: the record must join Common and still
    // get the path data/ and the prefix. The colour has a 0x here and none in the first file; both
    // forms read alike.
    const std::string second = Manifest("second.xml", R"(
<Resources id="common"><Image path="more/Tail.gif" alphacolor="0xFF00FF"/></Resources>
)");
    ASSERT_TRUE(manager.ParseManifestFile(second)) << manager.GetErrorText();

    auto& hero = manager.Image("IMG_Hero");
    EXPECT_EQ(hero.mPath, "data/images/Hero.png");
    EXPECT_EQ(hero.mResGroup, "Common");
    // From here on these are the values of a record that gives nothing but a path.
    EXPECT_TRUE(hero.mPalletize);
    EXPECT_TRUE(hero.mAutoFindAlpha);
    EXPECT_EQ(hero.mRows, 1);
    EXPECT_EQ(hero.mAlphaColor, 0xFFFFFFu);
    EXPECT_EQ(hero.mAnimInfo.mAnimType, ImageAnimation::ANIM_NONE);

    auto& strip = manager.Image("IMG_strip");
    EXPECT_EQ(strip.mPath, "data/images/walk");
    EXPECT_FALSE(strip.mPalletize);
    EXPECT_TRUE(strip.mA4R4G4B4 && strip.mA8R8G8B8 && strip.mDDSurface && strip.mMinimizeSubdivisions);
    EXPECT_TRUE(strip.mPurgeBits);
    EXPECT_FALSE(strip.mAutoFindAlpha);
    EXPECT_EQ(strip.mAlphaImage, "data/images/walk_a");
    EXPECT_EQ(strip.mAlphaGridImage, "data/images/cel_a");
    EXPECT_EQ(strip.mAlphaColor, 0xFF00FFu);
    EXPECT_EQ(strip.mVariant, "mirror");
    EXPECT_EQ(strip.mRows, 1);
    EXPECT_EQ(strip.mCols, 4);
    EXPECT_EQ(strip.mAnimInfo.mAnimType, ImageAnimation::ANIM_PINGPONG);
    // Four columns played there and back, without repeating either end: 2 * 4 - 2 = 6 frames. The
    // begin and end delays of 20 and 30 replace the frame delay of 7 on the first and last of
    // those six.
    EXPECT_EQ(strip.mAnimInfo.mFrameMap, (std::vector<int>{0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(strip.mAnimInfo.mPerFrameDelay, (std::vector<int>{20, 7, 7, 7, 7, 30}));
    EXPECT_EQ(strip.mXMLAttributes.at(L"framedelay"), L"7");

    EXPECT_TRUE(manager.Image("IMG_prog").mFromProgram);
    EXPECT_EQ(manager.Image("IMG_prog").mPath, "!program");
    // The '!' alone does not make an image the program's own; the path has to be !program.
    EXPECT_FALSE(manager.Image("IMG_flag").mFromProgram);
    EXPECT_EQ(manager.Image("IMG_flag").mPath, "!flagged") << "a '!' path takes no default path";

    auto& click = manager.Sound("IMG_Click");
    EXPECT_EQ(click.mPath, "data/sounds/Click");
    EXPECT_DOUBLE_EQ(click.mVolume, 0.5);
    EXPECT_EQ(click.mPanning, -300);

    auto& small = manager.Font("IMG_small");
    EXPECT_FALSE(small.mSysFont);
    EXPECT_EQ(small.mTags, "bold, shadow\nbig");
    auto& big = manager.Font("IMG_Big");
    EXPECT_TRUE(big.mSysFont);
    // The !sys: mark is taken off and leaves the bare font name, whereas a !ref: path keeps its
    // mark.
    EXPECT_EQ(big.mPath, "DejaVu Sans");
    EXPECT_EQ(big.mSize, 12);
    EXPECT_TRUE(big.mBold && big.mUnderline);
    EXPECT_FALSE(big.mItalic || big.mShadow);
    EXPECT_EQ(manager.Font("IMG_alias").mPath, "!ref:small");
    EXPECT_EQ(manager.Font("IMG_alias").mImagePath, "fonts/pic.png") << "the picture takes no default path";

    auto& back = manager.Image("IMG_");
    EXPECT_EQ(back.mResGroup, "Menu") << "an empty id gives the prefix alone";
    EXPECT_EQ(back.mRows, 3);
    EXPECT_EQ(manager.Image("IMG_Tail").mPath, "data/more/Tail.gif") << "defaults hold in the next file";
    EXPECT_EQ(manager.Image("IMG_Tail").mAlphaColor, 0xFF00FFu);

    // Groups keep manifest order; sections of one id in any letter case add to one group.
    std::vector<std::string> common;
    for (const ResourceManager::BaseRes* res : manager.mResGroupMap.at("COMMON"))
        common.push_back(res->mId);
    EXPECT_EQ(common, (std::vector<std::string>{"IMG_Hero", "IMG_strip", "IMG_prog", "IMG_flag", "IMG_Click",
                                                "IMG_small", "IMG_Big", "IMG_alias", "IMG_Tail"}));
    EXPECT_EQ(manager.GetNumResources("Common"), 8) << "the program's own image is not counted";
    // An empty name counts the records of all groups, and the program's own image is included
    // here: nine in Common and one in Menu.
    EXPECT_EQ(manager.GetNumResources(""), 10);
    EXPECT_EQ(manager.GetNumResources("Nowhere"), 0);
}

TEST_F(ManifestTest, AnImageASoundAndAFontMayShareAnId)
{
    // Ids have to be unique among records of one kind. Two images with the same id are a fault,
    // which the Duplicate case below checks.
    const std::string file = Manifest("shared.xml", R"(<Resources id="G">
<Image id="x" path="a.png"/><Sound id="x" path="a"/><Font id="x" path="a.txt"/>
</Resources>
)");
    EXPECT_TRUE(manager.ParseManifestFile(file)) << manager.GetErrorText();
    EXPECT_EQ(manager.GetNumResources("G"), 3);
}

TEST_F(ManifestTest, NumbersAndListsReadTheirLeadingValue)
{
    EXPECT_EQ(ResourceManager::SplitIntList("10,20,30"), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(ResourceManager::SplitIntList(""), (std::vector<int>{0}));
    // An empty piece still takes its place as 0, so later values keep their position.
    EXPECT_EQ(ResourceManager::SplitIntList("5,,7"), (std::vector<int>{5, 0, 7}));
    // Leading space is skipped and reading stops at the first character that is no digit, so -3x
    // gives -3. A number too large for an int ends at the largest one.
    EXPECT_EQ(ResourceManager::SplitIntList(" -3x, 99999999999"), (std::vector<int>{-3, 2147483647}));

    // The frame map has two entries, so of the delays 5, 0 and 9 the last has no frame. The 0 in
    // the middle gives way to the frame delay, which is 1 as the record sets none.
    const std::string file = Manifest("numbers.xml", R"(<Resources id="G">
<Image id="a" path="a.png" alphacolor="zz" rows=" +2 cels" anim="once" perframedelay="5,,9" framemap="1,0"/>
<Sound id="a" path="a" volume="loud" pan="12.5"/>
<Sound id="b" path="b" volume=" 0" pan="x"/>
</Resources>
)");
    ASSERT_TRUE(manager.ParseManifestFile(file)) << manager.GetErrorText();
    auto& image = manager.Image("a");
    EXPECT_EQ(image.mAlphaColor, 0xFFFFFFu) << "nothing scans: white stays";
    EXPECT_EQ(image.mRows, 2);
    EXPECT_EQ(image.mAnimInfo.mFrameMap, (std::vector<int>{1, 0}));
    EXPECT_EQ(image.mAnimInfo.mPerFrameDelay, (std::vector<int>{5, 1}))
        << "a delay of 0 takes the frame delay";
    // A volume that cannot be read stays at -1, which keeps it apart from a real 0 as in sound b.
    // An unreadable pan simply becomes 0.
    EXPECT_DOUBLE_EQ(manager.Sound("a").mVolume, -1.0);
    EXPECT_EQ(manager.Sound("a").mPanning, 12);
    EXPECT_DOUBLE_EQ(manager.Sound("b").mVolume, 0.0);
    EXPECT_EQ(manager.Sound("b").mPanning, 0);
}

struct BadManifest
{
    const char* name;
    std::string text;
    std::string error; // before the file suffix
};

class ManifestErrorTest : public ResourceFixture, public testing::WithParamInterface<BadManifest>
{
};

TEST_P(ManifestErrorTest, ErrorNamesTheFaultTheLineAndTheFile)
{
    // Written through Xml, since many of the texts lack the root element or break off inside it.
    const std::string file = Xml("bad.xml", GetParam().text);
    EXPECT_FALSE(manager.ParseManifestFile(file));
    EXPECT_TRUE(manager.HadError());
    EXPECT_EQ(manager.GetErrorText(), GetParam().error + " in File '" + file + "'");
}

const std::string kHead = "<ResourceManifest>\n<Resources id=\"G\">\n";

INSTANTIATE_TEST_SUITE_P(
    Faults, ManifestErrorTest,
    testing::Values(
        BadManifest{"Empty", "", "Expecting ResourceManifest tag on Line 1"},
        BadManifest{"WrongRoot", "<Other/>\n", "Expecting ResourceManifest tag on Line 1"},
        BadManifest{"NoGroupId", "<ResourceManifest>\n\n<Resources>", "No id specified. on Line 3"},
        BadManifest{"EmptyGroupId", "<ResourceManifest><Resources id=''>", "No id specified. on Line 1"},
        BadManifest{"TopSection", "<ResourceManifest>\n<Image path='a'/>",
                    "Invalid Section 'Image' on Line 2"},
        BadManifest{"GroupSection", kHead + "<Picture path='a'/>", "Invalid Section 'Picture' on Line 3"},
        BadManifest{"TopText", "<ResourceManifest>\nhello<Resources id='G'/>",
                    "Element Not Expected 'hello' on Line 2"},
        BadManifest{"GroupText", kHead + "\n  stray  <Image path='a'/>",
                    "Element Not Expected 'stray' on Line 4"},
        BadManifest{"ChildElement", kHead + "<Image path='a'><Sound path='b'/></Image>",
                    "Unexpected element found. on Line 3"},
        BadManifest{"NoPath", kHead + "<Sound id='s'/>", "No path specified. on Line 3"},
        BadManifest{"EmptyPath", kHead + "<Font path=''/>", "No path specified. on Line 3"},
        BadManifest{"Duplicate", kHead + "<Image id='hero' path='a.png'/>\n<Image id='hero' path='b.png'/>",
                    "Resource already defined. on Line 4"},
        BadManifest{"AnimType", kHead + "<Image path='a' anim='bounce'/>",
                    "Invalid animation type. on Line 3"},
        BadManifest{"SysFontSize", kHead + "<Font path='!sys:Arial' size='0'/>",
                    "SysFont needs point size on Line 3"},
        BadManifest{"SysFontNoSize", kHead + "<Font path='!sys:Arial'/>",
                    "SysFont needs point size on Line 3"},
        BadManifest{"CutAfterAGroup", "<ResourceManifest>\n<Resources id='G'>\n</Resources>\n",
                    "Unexpected end of file: the ResourceManifest element is not closed on Line 4"},
        BadManifest{"CutInAGroup", kHead + "<Image path='a'/>\n",
                    "Unexpected end of file: the Resources element is not closed on Line 4"},
        BadManifest{"CutInARecord", kHead + "<Image path='a'>\n",
                    "Unexpected end of file: the Image element is not closed on Line 4"},
        BadManifest{"Syntax", kHead + "<Image path='a'/>\n</Resource>",
                    "End 'Resource' Doesn't Match Start 'Resources' on Line 4"}),
    [](const testing::TestParamInfo<BadManifest>& info) { return std::string(info.param.name); });

TEST_F(ManifestTest, CelCountsBelowOneCountAsOneWithAWarningAndTheManifestReadsOn)
{
    const std::string file = Manifest("cels.xml", R"(<Resources id="G">
<Image id="negative" path="a.png" rows="-2" cols="3"/>
<Image id="zero" path="b.png" cols="0"/>
<Image id="word" path="c.png" rows="many" anim="loop"/>
<Image id="after" path="d.png" rows="4"/>
</Resources>
)");
    // The warnings go to the error stream, so the capture has to begin before the parse.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(manager.ParseManifestFile(file)) << manager.GetErrorText();
    const std::string log = testing::internal::GetCapturedStderr();
    const struct
    {
        const char* id;
        int rows;
        // The word many reads as 0 and so counts as one row, like any value below 1.
        int cols;
    } expected[] = {{"negative", 1, 3}, {"zero", 1, 1}, {"word", 1, 1}, {"after", 4, 1}};
    for (const auto& e : expected)
    {
        EXPECT_EQ(manager.Image(e.id).mRows, e.rows) << e.id;
        EXPECT_EQ(manager.Image(e.id).mCols, e.cols) << e.id;
    }
    EXPECT_NE(log.find("rows value '-2' on Line 3 in File '" + file + "' is below 1: 1 is used"),
              std::string::npos)
        << log;
    // The message quotes the attribute as written, which is why the next check looks for 'many'
    // and not for 0.
    EXPECT_NE(log.find("cols value '0' on Line 4"), std::string::npos) << log;
    EXPECT_NE(log.find("rows value 'many' on Line 5"), std::string::npos) << log;
}

TEST_F(ManifestTest, AMissingFileIsNamedWithoutLineOrFile)
{
    EXPECT_FALSE(manager.ParseManifestFile(folder.path("absent.xml")));
    EXPECT_EQ(manager.GetErrorText(), "Resource file not found: " + folder.path("absent.xml"));
}

TEST_F(ManifestTest, TheFirstErrorWinsAndRecordsBeforeItStayDeclared)
{
    const std::string bad = Manifest("bad.xml", R"(<Resources id="G">
<Image id="kept" path="a.png"/>
<Image id="anim" path="b.png" anim="sideways"/>
<Image id="never" path="c.png"/>
</Resources>
)");
    EXPECT_FALSE(manager.ParseManifestFile(bad));
    // Kept to compare with the text after the second parse, which must not replace it.
    const std::string error = manager.GetErrorText();
    EXPECT_EQ(error, "Invalid animation type. on Line 4 in File '" + bad + "'");
    EXPECT_EQ(manager.mImageMap.count("kept"), 1u);
    EXPECT_EQ(manager.mImageMap.count("anim"), 1u) << "the record was declared before its fault";
    EXPECT_EQ(manager.mImageMap.count("never"), 0u);

    const std::string good =
        Manifest("good.xml", R"(<Resources id="S"><Sound id="s" path="s"/></Resources>)");
    // The call returns false because of the older error, though this file has no fault and its
    // sound is still declared. A false result therefore does not mean that nothing was read.
    EXPECT_FALSE(manager.ParseManifestFile(good)) << "no group load has reset the error";
    EXPECT_EQ(manager.GetErrorText(), error);
    EXPECT_EQ(manager.mSoundMap.count("s"), 1u);
}

// A manifest read whole is known with the groups it declared, the same group twice counting
// twice; one read with a fault, or not found, is not known.
TEST_F(ManifestTest, AManifestReadWholeIsKnownWithItsGroups)
{
    const std::string two =
        Manifest("two.xml", R"(<Resources id="A"/><Resources id="B"/><Resources id="a"/>)");
    // An empty body still leaves the root element, so the file is read whole with no groups. Its
    // count of 0 equals that of an unread file; HasReadManifest tells the two apart.
    const std::string none = Manifest("none.xml", "");
    ASSERT_TRUE(manager.ParseManifestFile(two)) << manager.GetErrorText();
    ASSERT_TRUE(manager.ParseManifestFile(none)) << manager.GetErrorText();
    EXPECT_TRUE(manager.HasReadManifest(two));
    EXPECT_EQ(manager.GetManifestGroupCount(two), 3);
    EXPECT_TRUE(manager.HasReadManifest(none));
    EXPECT_EQ(manager.GetManifestGroupCount(none), 0);

    // The root and the group are both left open, so Xml has to write it. It comes after the good
    // files because its error stays and would make their parses return false.
    const std::string cut = Xml("cut.xml", "<ResourceManifest>\n<Resources id='C'>\n");
    EXPECT_FALSE(manager.ParseManifestFile(cut));
    EXPECT_FALSE(manager.ParseManifestFile(folder.path("absent.xml")));
    // One file read with a fault, one that does not exist and one that was never asked for must
    // all give the same answer.
    for (const std::string& unread : {cut, folder.path("absent.xml"), folder.path("never.xml")})
    {
        EXPECT_FALSE(manager.HasReadManifest(unread)) << unread;
        EXPECT_EQ(manager.GetManifestGroupCount(unread), 0) << unread;
    }
}

TEST_F(ManifestTest, AnEmptyDefaultPathClearsTheDefault)
{
    // A SetDefaults applies to the records after it, so both paths can be checked within one
    // section.
    const std::string file = Manifest("defaults.xml", R"(<Resources id="G">
<SetDefaults path="data/"/><Image id="a" path="a.png"/>
<SetDefaults path=""/><Image id="b" path="b.png"/>
</Resources>
)");
    ASSERT_TRUE(manager.ParseManifestFile(file)) << manager.GetErrorText();
    EXPECT_EQ(manager.Image("a").mPath, "data/a.png");
    EXPECT_EQ(manager.Image("b").mPath, "b.png") << "not rooted at /";
}

} // namespace
