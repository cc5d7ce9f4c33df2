#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets/support/AssetLookup.h"

namespace fs = std::filesystem;

namespace {

// Every string literal in the game's sources that names a resource file.
std::set<std::string> pathsNamedInSources() {
    static const std::regex literal(
        R"re("([A-Za-z0-9_%./ -]+\.(png|jpg|plist|mp3|fnt|ttf|otf|ExportJson|fsh|frag|xml|db))")re");
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(TILEFALL_SOURCE_DIR) / "Classes")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it) {
            found.insert((*it)[1].str());
        }
    }
    return found;
}

// A name built with %s / %d stands for every manifest path its pattern matches.
std::regex patternOf(const std::string& name) {
    std::string re;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '%' && i + 1 < name.size() && (name[i + 1] == 's' || name[i + 1] == 'd')) {
            re += name[i + 1] == 'd' ? "[0-9]+" : ".*";
            ++i;
        } else if (std::string(".()[]{}+*?^$|\\").find(name[i]) != std::string::npos) {
            re += '\\';
            re += name[i];
        } else {
            re += name[i];
        }
    }
    return std::regex(re);
}

}  // namespace

// A picture or sound the code names but nobody made is a blank on screen or a silent button.
TEST(SourcePaths, EveryResourceTheCodeNamesIsInTheManifest) {
    const std::vector<std::string> manifest = assetcheck::manifest();
    std::vector<std::string> missing;
    for (const std::string& name : pathsNamedInSources()) {
        // Frame names inside atlases are checked with their atlas.
        if (name.find('/') == std::string::npos && name.rfind("unit_", 0) == 0) continue;
        if (name.find('%') == std::string::npos) {
            if (std::find(manifest.begin(), manifest.end(), name) == manifest.end()) missing.push_back(name);
            continue;
        }
        const std::regex pattern = patternOf(name);
        bool any = std::any_of(manifest.begin(), manifest.end(),
                               [&](const std::string& p) { return std::regex_match(p, pattern); });
        if (!any) missing.push_back(name);
    }
    std::string list;
    for (const auto& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << "named in Classes/ but not in assets/MANIFEST.txt:" << list;
}
