#pragma once

#include <string>

namespace tavok::lumo
{

// The program's base folders: the executable's folder, the user's application-data folder and
// the product folder below it (the company, product and publisher folders). Paths use "/" and
// end with one; each is empty when it cannot be determined.
class PathManager
{
public:
    // The process-wide paths.
    static PathManager& instance();

    // Stores the postfix ("company/product/publisher"), then computes the paths unless they were
    // computed before. A postfix that is absolute or holds ".." is refused: no product folder.
    void set_postfix(const std::string& postfix);
    // Computes the paths on the first call only.
    void update_paths();
    // The name below the product folder, or beside the executable while there is none.
    std::string user_file(const std::string& name);

    // The resource path mapped onto the language's data folder: "Data/Images/Hero.png" becomes
    // "data/en/images/hero.png", spelled as on disk when such a file exists in another case.
    std::string resolve_data_path(const std::string& resource_path, const std::string& language);
    // The same mapping without asking the disk for the spelling.
    std::string map_data_path(const std::string& resource_path, const std::string& language);
    // Replaces the language's data folder; one final separator is dropped.
    void set_data_root(const std::string& folder);

    const std::string& postfix() const { return postfix_; }
    const std::string& process_path() const { return process_path_; }
    const std::string& user_path() const { return user_path_; }
    const std::string& product_path() const { return product_path_; }
    const std::string& data_root() const { return data_root_; }

private:
    std::string postfix_;
    std::string process_path_;
    std::string user_path_;
    std::string product_path_;
    std::string data_root_;
    bool computed_ = false;
};

// The process-wide PathManager's mapping and data root.
std::string resolve_data_path(const std::string& resource_path, const std::string& language);
std::string map_data_path(const std::string& resource_path, const std::string& language);
void set_data_root(const std::string& folder);
const std::string& data_root();

} // namespace tavok::lumo
