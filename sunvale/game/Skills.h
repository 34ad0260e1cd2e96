#pragma once

#include "sunvale/game/SkillInfo.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::lumo::xml
{
class Document;
}

namespace tavok::sunvale
{

// The character's named factors ("attack", "buy_goods", "new_product_specific_rose" ...), each
// 1.0 until raised and moved from 1.0 by at most its cap; the skills whose levels raise them, and
// the caps, come from the skills document.
class Skills
{
public:
    using Level = std::map<std::string, float>;

    Skills() = default;
    // Reads "character/skills" and "character/skill_limits".
    explicit Skills(const lumo::xml::Document& skills);

    // The factor, 1.0 for a name never raised.
    float value(const std::string& name) const;
    // Adds an increment; for "buy_goods", "new_product" and "new_product_specific..." smaller is
    // better, so their amounts count downwards.
    void apply(const std::string& name, float amount);
    // The cap; the specific factors share the cap of their stem. 0 when there is none.
    float limit(const std::string& name) const;
    // How much of its cap the factor has used, 0..1.
    float progress(const std::string& name) const;
    bool is_at_limit(const std::string& name) const;
    // Some skill has levels left to take.
    bool can_raise_any() const;
    // Levels taken of a skill of the document.
    int level(const std::string& skill) const;
    // One row per skill.
    void skill_infos(std::map<std::string, SkillInfo>& out) const;
    // Takes the row's next level: its effects, then the skill's level count.
    void raise(const SkillInfo& info);

    void write(io::OStream& out) const;
    void read(io::IStream& in);

private:
    std::map<std::string, float> values_;
    std::map<std::string, std::vector<Level>> level_tables_;
    std::map<std::string, int32_t> skill_levels_;
    std::map<std::string, float> limits_;
    std::map<std::string, float> accumulated_;
};

} // namespace tavok::sunvale
