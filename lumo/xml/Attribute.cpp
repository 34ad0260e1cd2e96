/*
 * Reads an attribute's wide text as a number by converting it to a narrow string and parsing that;
 * a float is parsed as a double and then narrowed.
 */
#include "lumo/xml/Attribute.h"

#include "tavok/properties/TextValue.h"
#include "zest/util/StringUtil.h"

namespace tavok::lumo::xml
{

int Attribute::value_int() const
{
    return properties::text_to_int(Zest::WStringToString(value_));
}

float Attribute::value_float() const
{
    return static_cast<float>(properties::text_to_double(Zest::WStringToString(value_)));
}

} // namespace tavok::lumo::xml
