/*
 * Keeps assets/MANIFEST.txt and the asset files in step, in both directions. Going from manifest
 * to disk, listed paths are looked up in the build's assets first and then in the source tree,
 * with text and data files split off into their own test. Going from disk to manifest, the
 * committed files are walked and each must be listed or be used by a listed file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "assets/support/AssetLookup.h"

using namespace assetcheck;

namespace {

// rfind with position 0 matches only at the start, making it a prefix test. Paths are relative to
// assets/ and use forward slashes.
bool isTextOrData(const std::string& p) {
    return p.rfind("local/", 0) == 0 || p == "txt.xml" || p == "sxdata.db";
}

std::string join(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v) {
        out += "\n  " + s;
    }
    return out;
}

}  // namespace

TEST(Manifest, ListsTheResourcesTheScreensName) {
    std::vector<std::string> m = manifest();
    // These samples make an empty or misread manifest fail here; the existence tests below would
    // pass on an empty list.
    for (const char* known :
         {"play/unit.plist", "play/backgroud_ipad.png", "menu/pnm-cn.png", "over/highscore.png",
          "over/highscore-en.png", "music/clik.mp3", "font/wenzi.fnt", "font/Arial.ttf"}) {
        EXPECT_NE(std::find(m.begin(), m.end(), known), m.end()) << known << " is not in the manifest";
    }
    std::set<std::string> unique(m.begin(), m.end());
    EXPECT_EQ(unique.size(), m.size()) << "a path is listed twice";
}

// Pictures, sounds, particles, shaders and fonts: committed under assets/ or copied into the build's assets/.
TEST(Manifest, EveryArtResourceExists) {
    std::vector<std::string> missing;
    for (const std::string& p : manifest()) {
        if (!isTextOrData(p) && !find(p)) {
            missing.push_back(p);
        }
    }
    EXPECT_TRUE(missing.empty()) << "missing resources:" << join(missing);
}

TEST(Manifest, EveryLanguageAndDataFileExists) {
    if (!fs::is_directory(sourceAssets() / "local")) {
        GTEST_SKIP() << "assets/local/ is not in this tree yet";
    }
    std::vector<std::string> missing;
    for (const std::string& p : manifest()) {
        if (isTextOrData(p) && !find(p)) {
            missing.push_back(p);
        }
    }
    EXPECT_TRUE(missing.empty()) << "missing resources:" << join(missing);
}

// Keeps assets/ free of stale files: each committed picture, sound or data file is either named by the game
// or used by a file that is (atlas textures, particle textures, font pages).
TEST(Manifest, EveryCommittedAssetIsNamedOrReferenced) {
    std::vector<std::string> listed = manifest();
    std::set<std::string> known(listed.begin(), listed.end());
    // These two files live in assets/ but are not game resources, so they are accepted without a
    // manifest line.
    known.insert({"MANIFEST.txt", "README.md"});
    for (const std::string& p : listed) {
        fs::path full = sourceAssets() / p;
        std::string dir = fs::path(p).parent_path().string();
        // Atlases, particles and fonts name their textures relative to their own folder, so a
        // texture named in play/unit.plist becomes known as play/ plus that name.
        std::string prefix = dir.empty() ? "" : dir + "/";
        if (full.extension() == ".plist") {
            // A listed plist that is not in the source tree reads as an empty Plist, so both
            // lookups below find nothing and add nothing.
            Plist pl = readPlist(full);
            if (const Plist* meta = pl.get("metadata"); meta && meta->get("textureFileName")) {
                known.insert(prefix + meta->get("textureFileName")->str);
            }
            if (const Plist* tex = pl.get("texture")) {
                known.insert(prefix + tex->str);
            }
        } else if (full.extension() == ".fnt" && fs::exists(full)) {
            std::istringstream in(readFile(full));
            std::string line;
            while (std::getline(in, line)) {
                // The 6 is the length of file=" including the quote. In page id=0 file="a.png" the
                // match is at 10, the name starts at 16 and the closing quote is at 21, giving 5
                // characters.
                auto at = line.find("file=\"");
                if (line.rfind("page ", 0) == 0 && at != std::string::npos) {
                    auto end = line.find('"', at + 6);
                    known.insert(prefix + line.substr(at + 6, end - at - 6));
                }
            }
        }
    }
    std::vector<std::string> stray;
    for (const auto& e : fs::recursive_directory_iterator(sourceAssets())) {
        // generic_string gives forward slashes on any platform, so the result compares equal to
        // manifest paths.
        std::string rel = fs::relative(e.path(), sourceAssets()).generic_string();
        if (e.is_regular_file() && !isTextOrData(rel) && !known.count(rel)) {
            stray.push_back(rel);
        }
    }
    EXPECT_TRUE(stray.empty()) << "files nothing names or uses:" << join(stray);
}
