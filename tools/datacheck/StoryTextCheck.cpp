/*
 * Collects the English texts in a map by path and searches them for words that contradict what the
 * locations offer. Check goes over that map three times: for the texts that all locations share,
 * for each location's quest texts, and for traders and boxes in the rest. Words match whole and in
 * any case, so a plural has to be sought by its own name. One more file, the first location's
 * quests, is read to learn whether its shop sells boxes.
 */
#include "StoryTextCheck.h"

#include "zest/util/StringUtil.h"
#include "zest/xml/XMLParser.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

namespace datacheck
{
namespace
{

const char* const textsFile = "xml/en/en.xml";
const int locationCount = 5;
const int crystalLocation = 5;

// Every text of a file, attributes and element text alike, by its slash path
// ("root/tutorial/@bug_0", "root/quests/location_2/tasks/visit").
std::map<std::string, std::string> ReadTexts(const std::string& path)
{
    std::map<std::string, std::string> texts;
    Zest::XMLParser parser;
    if (!parser.OpenFile(path))
        return texts;
    Zest::XMLElement e;
    while (parser.NextElement(e))
    {
        const std::string parent = Zest::WStringToString(e.ParentPath);
        // Pieces of text under one path are joined, so a text that the parser hands over in parts
        // comes out whole.
        if (e.Kind == Zest::XMLElement::Text)
            texts[parent] += Zest::WStringToString(e.Value);
        if (e.Kind != Zest::XMLElement::Start)
            continue;
        const std::string element = (parent.empty() ? "" : parent + "/") + Zest::WStringToString(e.Value);
        // When a path comes again, its last attribute value stays, whereas XmlValues::Read keeps
        // the first.
        for (const auto& [name, value] : e.Attributes)
            texts[element + "/@" + Zest::WStringToString(name)] = Zest::WStringToString(value);
    }
    return texts;
}

std::string Lower(std::string text)
{
    // The cast keeps bytes above 127 from reaching tolower as negative numbers, for which it is
    // not defined.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Whether the text holds the word (a letter on neither side), in any case.
bool NamesWord(const std::string& text, const std::string& word)
{
    // Only the text is lowered here, so the word must be passed in lower case.
    const std::string lower = Lower(text);
    // A hit inside a longer word does not end the search: in "marigold and gold" the first "gold"
    // follows a letter and is passed over, the second counts.
    for (size_t at = lower.find(word); at != std::string::npos; at = lower.find(word, at + 1))
    {
        const bool before = at > 0 && std::isalpha(static_cast<unsigned char>(lower[at - 1]));
        const size_t after = at + word.size();
        const bool beyond = after < lower.size() && std::isalpha(static_cast<unsigned char>(lower[after]));
        if (!before && !beyond)
            return true;
    }
    return false;
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The prices and money lines of the shops, the sell panel and the bouquet orders, which every
// location shows with the same text.
const char* const everyLocationTexts[] = {
    "root/shop_item/@price",
    "root/shop_item/@money",
    "root/shop_screen_farm/price/@text",
    "root/shop_screen_farm/buy_item_price/@text",
    "root/shop_screen_farm/sell_item_price/@text",
    "root/shop_screen_farm/buy_veg_buy/@text",
    "root/shop_screen_farm/sell_prod/@price",
    "root/bouquet/@price",
};

std::string LocationName(int number)
{
    return "location_" + std::to_string(number);
}

// Whether a location's quests set the mark that opens the box offer of the farm shop.
bool SellsBoxes(const std::string& root, int location)
{
    // A quests file that cannot be read gives no texts and so counts as selling no boxes.
    const std::string file = root + "/xml/locations/" + LocationName(location) + "_quests.xml";
    // The test for more than 6 characters, the length of "/@mark", keeps the subtraction from
    // wrapping below zero on short paths.
    for (const auto& [path, value] : ReadTexts(file))
        if (path.size() > 6 && path.compare(path.size() - 6, 6, "/@mark") == 0 && value == "shop_box")
            return true;
    return false;
}

} // namespace

StoryTextCheck::StoryTextCheck(std::string root, FaultSink fault)
    : root_(std::move(root)), fault_(std::move(fault))
{
}

void StoryTextCheck::Check()
{
    const std::map<std::string, std::string> texts = ReadTexts(root_ + "/" + textsFile);
    // The path must be a key of the texts, since at() throws otherwise; the callers below take it
    // from the map or look it up first.
    const auto fault = [&](const std::string& path, const std::string& why)
    { fault_(textsFile, "\"" + path + "\" " + why + ": \"" + texts.at(path) + "\""); };

    // A path that the texts lack is skipped. The dollar sign is sought anywhere, as a letter may
    // touch it ("US$5"), while the names must stand as whole words, which is why "crystal" and
    // "crystals" are both listed. A text that names two of them gives two faults.
    for (const char* path : everyLocationTexts)
        if (texts.count(path))
            for (const char* currency : {"gold", "crystal", "crystals", "$"})
                if (std::string(currency) == "$" ? texts.at(path).find('$') != std::string::npos
                                                 : NamesWord(texts.at(path), currency))
                    fault(path, std::string("names \"") + currency +
                                    "\", but every location shows it and they pay in gold or crystals");

    for (int location = 1; location <= locationCount; ++location)
    {
        // The closing slash keeps location_1 from also matching a name that merely begins with it,
        // such as location_10.
        const std::string prefix = "root/quests/" + LocationName(location) + "/";
        const char* foreign = location == crystalLocation ? "gold" : "crystals";
        for (const auto& [path, text] : texts)
            if (StartsWith(path, prefix) && NamesWord(text, foreign))
                fault(path, std::string("names ") + foreign + ", which " + LocationName(location) +
                                " does not pay");
    }

    const bool firstSellsBoxes = SellsBoxes(root_, 1);
    for (const auto& [path, text] : texts)
    {
        // Both halves are needed: "Sell it to the trader" is a fault, "The trader waves" is not.
        // Texts below root/level_desc/ are exempt.
        if ((NamesWord(text, "trader") || NamesWord(text, "in town")) &&
            (NamesWord(text, "sell") || NamesWord(text, "buy")) && !StartsWith(path, "root/level_desc/"))
            fault(path, "sends the player to a trader in town, and the towns have none");
        // The quest prefix takes in a whole subtree, the tutorial prefix those attributes whose
        // names begin with "first_".
        const bool firstLocation =
            StartsWith(path, "root/quests/location_1/") || StartsWith(path, "root/tutorial/@first_");
        if (firstLocation && !firstSellsBoxes && (NamesWord(text, "box") || NamesWord(text, "boxes")))
            fault(path, "names a box, and the first location's shop sells none");
    }
}

} // namespace datacheck
