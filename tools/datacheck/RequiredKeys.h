#pragma once

#include <string>
#include <vector>

namespace datacheck
{

// What the game reads by a name built in code, without a default that would do: the texts, skin
// values, properties, resources and files the screens ask for by name.
struct RequiredKey
{
    enum class Source
    {
        Text,     // the language's texts file, a value path
        Skin,     // the language's skin file, a value path
        Property, // either property file, a value path
        Group,    // a resource group of the manifests, never empty
        Image,    // an image resource id
        Font,     // a font resource id
        Picture,  // a picture file by its data path, without extension
    };
    Source source;
    std::string key;
};

// The table, in the order the program reads it.
const std::vector<RequiredKey>& RequiredKeys();

} // namespace datacheck
