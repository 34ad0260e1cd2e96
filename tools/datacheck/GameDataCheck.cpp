/*
 * Checks three of the game's XML files for keys, sets and elements that must be present, and for
 * values that must agree with one another. The files are read in two forms: as values looked up by
 * key, and as a list of elements where order, repetition or bare presence matters. The three
 * checks run one after another, share nothing but the root and the fault sink, and carry on after
 * a fault, so one run reports as much as it can.
 */
#include "GameDataCheck.h"

#include "XmlValues.h"
#include "zest/util/StringUtil.h"
#include "zest/xml/XMLParser.h"

#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace datacheck
{
namespace
{

const char* const propertiesFile = "xml/properties.xml";
const char* const skillsFile = "xml/locations/skills.xml";
const char* const itemsFile = "xml/locations/items.xml";
const char* const textsFile = "xml/en/en.xml";

// True only for a direct child with a name: "exp_levels/a" lies under "exp_levels", while
// "exp_levels/a/b", "exp_levels/" and "exp_levels2/a" do not.
bool IsParentOf(const std::string& parent, const std::string& path)
{
    return path.size() > parent.size() + 1 && path.compare(0, parent.size(), parent) == 0 &&
           path[parent.size()] == '/' && path.find('/', parent.size() + 1) == std::string::npos;
}

// The names of a ';'-separated list, trimmed; empty pieces are kept to be reported.
std::vector<std::string> SplitNames(const std::string& text)
{
    std::vector<std::string> names;
    size_t begin = 0;
    // The bound includes text.size() so that the last piece is handled as well. An empty last
    // piece is dropped, so "a; b;" gives "a" and "b", while "a;;b" gives "a", "" and "b".
    while (begin <= text.size())
    {
        size_t end = text.find(';', begin);
        if (end == std::string::npos)
            end = text.size();
        std::string piece = text.substr(begin, end - begin);
        const size_t first = piece.find_first_not_of(" \t\r\n");
        const size_t last = piece.find_last_not_of(" \t\r\n");
        piece = first == std::string::npos ? "" : piece.substr(first, last - first + 1);
        if (!piece.empty() || end != text.size())
            names.push_back(piece);
        begin = end + 1;
    }
    return names;
}

bool HasSet(const XmlValues& values, const std::string& set)
{
    // The keys are sorted, so the first key not below the prefix carries it if any key does. A set
    // without attributes therefore counts as missing.
    const std::string prefix = set + "/@";
    const auto it = values.Values().lower_bound(prefix);
    return it != values.Values().end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

GameDataCheck::GameDataCheck(std::string root, FaultSink fault)
    : root_(std::move(root)), fault_(std::move(fault))
{
}

void GameDataCheck::Check()
{
    CheckProperties();
    CheckSkills();
    CheckItems();
}

void GameDataCheck::CheckProperties()
{
    // The keys are looked up in the parsed values, so a key that is present with an empty value is
    // not reported as lacking.
    const XmlValues values = XmlValues::Read(root_ + "/" + propertiesFile);
    const auto require = [&](const std::string& key)
    {
        if (!values.Has(key))
            fault_(propertiesFile, "lacks \"" + key + "\"");
    };
    for (const char* key : {"gold_at_start", "vegetations_at_start", "water_at_start", "bouquet_price_k"})
        require(std::string("root/common/@") + key);
    for (const char* set : {"dif_0_casual", "dif_1_hardcore"})
        for (const char* key : {"buy_price", "sell_price", "bug_life", "pour_count", "exp_k"})
            require(std::string("root/difficult/") + set + "/@" + key);
    require("root/combo_set/@combos_count");
    require("root/vegetations/@vegetations");

    // The combo entries are numbered in file order; the count names how many are read.
    const std::vector<XmlElement> elements = ReadXmlElements(root_ + "/" + propertiesFile);
    int combos = 0;
    for (const XmlElement& element : elements)
        if (element.path == "root/combo_set/combo.")
        {
            ++combos;
            for (const char* key : {"comobos_count", "damage"})
                if (!element.attributes.count(key))
                    fault_(propertiesFile, "combo " + std::to_string(combos) + " lacks \"" + key + "\"");
        }
    // The count is compared as text with the number of entries found, so "03" does not match 3. An
    // empty count is passed over here.
    const std::string count = values.Get("root/combo_set/@combos_count");
    if (!count.empty() && count != std::to_string(combos))
        fault_(propertiesFile, "\"combos_count\" is " + count + " but root/combo_set holds " +
                                   std::to_string(combos) + " combos");

    // The vegetations given at the start go through the same test as the full list. An empty name
    // from a doubled ';' fails it and is reported too.
    std::vector<std::string> vegetations = SplitNames(values.Get("root/vegetations/@vegetations"));
    for (const std::string& name : SplitNames(values.Get("root/common/@vegetations_at_start")))
        vegetations.push_back(name);
    for (const std::string& name : vegetations)
        if (name.empty() || !HasSet(values, "root/vegetations/" + name))
            fault_(propertiesFile,
                   "names the vegetation \"" + name + "\", which has no set in root/vegetations");

    // A set, so a product borne by several vegetations is checked and reported once.
    std::set<std::string> products;
    for (const XmlElement& element : elements)
    {
        const auto product = element.attributes.find("product");
        // 17 is the length of "root/vegetations/"; elements at any depth below it count, and those
        // without a "product" attribute are skipped.
        if (element.path.compare(0, 17, "root/vegetations/") == 0 && product != element.attributes.end())
            products.insert(product->second);
    }
    // The sell panel shows each product's name and, on hover, its description.
    const XmlValues texts = XmlValues::Read(root_ + "/" + textsFile);
    for (const std::string& product : products)
    {
        if (!HasSet(values, "root/products/" + product))
            fault_(propertiesFile,
                   "a vegetation bears \"" + product + "\", which has no set in root/products");
        // For a product "x" the texts must hold both "root/item_names/@x" and
        // "root/item_names/@x_desc".
        for (const std::string& key : {product, product + "_desc"})
            if (!texts.Has("root/item_names/@" + key))
                fault_(textsFile, "lacks the text \"root/item_names/@" + key + "\" of a product");
    }
}

void GameDataCheck::CheckSkills()
{
    const std::vector<XmlElement> elements = ReadXmlElements(root_ + "/" + skillsFile);
    std::vector<int> steps;
    // Only direct children of "exp_levels" that carry "l" are taken, in file order. Text that is
    // not a number reads as 0 and so is reported below.
    for (const XmlElement& element : elements)
        if (IsParentOf("exp_levels", element.path) && element.attributes.count("l"))
            steps.push_back(std::atoi(element.attributes.at("l").c_str()));
    if (steps.empty())
        fault_(skillsFile, "has no experience levels in \"exp_levels\"");
    // Each value is the experience added on top of the level before, not a running total, so it
    // has to be above 0 but need not grow. Levels are numbered from 1 in the message.
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i] <= 0)
            fault_(skillsFile,
                   "experience level " + std::to_string(i + 1) + " needs no more than the one before");
    // Gathers the paths of all elements, since these nodes are required to exist whether or not
    // they carry attributes.
    std::set<std::string> paths;
    for (const XmlElement& element : elements)
        paths.insert(element.path);
    for (const char* node : {"character/skills", "character/skill_limits",
                             "character/events/kill_bugs_specific", "character/events/gather_product"})
        if (!paths.count(node))
            fault_(skillsFile, std::string("lacks \"") + node + "\"");
}

void GameDataCheck::CheckItems()
{
    const XmlValues values = XmlValues::Read(root_ + "/" + itemsFile);
    const std::vector<XmlElement> elements = ReadXmlElements(root_ + "/" + itemsFile);
    bool sword = false;
    // Looks for the element itself, so a sword without any attributes is still found.
    for (const XmlElement& element : elements)
        sword |= element.path == "weapons/simple_sword";
    if (!sword)
        fault_(itemsFile, "lacks the weapon every game starts with, \"weapons/simple_sword\"");
    // The price is an attribute, so it is looked up among the values and not among the elements.
    if (!values.Has("items/water/@price"))
        fault_(itemsFile, "lacks the water price \"items/water/@price\"");
}

} // namespace datacheck
