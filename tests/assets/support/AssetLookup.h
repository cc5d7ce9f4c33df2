#pragma once

// Helpers for the asset checks: find a file the way the game does (build assets first, then source
// assets), read the manifest, decode pictures and read property lists without the engine.

#include <SDL.h>
#include <SDL_image.h>
#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace assetcheck {

namespace fs = std::filesystem;

inline fs::path sourceAssets() { return fs::path(TILEFALL_SOURCE_DIR) / "assets"; }
inline fs::path buildAssets() { return fs::path(TILEFALL_BINARY_DIR) / "assets"; }

// Resolves a path relative to assets/ against the build's folder, then the source folder.
inline std::optional<fs::path> find(const std::string& rel) {
    for (const fs::path& root : {buildAssets(), sourceAssets()}) {
        fs::path p = root / rel;
        if (fs::is_regular_file(p)) {
            return p;
        }
    }
    return std::nullopt;
}

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Manifest lines: one path each; blank lines and lines starting with '#' are ignored.
inline std::vector<std::string> manifest() {
    std::vector<std::string> out;
    std::istringstream in(readFile(sourceAssets() / "MANIFEST.txt"));
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
            line.pop_back();
        }
        if (!line.empty() && line[0] != '#') {
            out.push_back(line);
        }
    }
    return out;
}

struct Picture {
    int w = 0;
    int h = 0;
};

// Decodes with SDL_image, as the game's texture loader does; nullopt when the file does not decode.
inline std::optional<Picture> decode(const fs::path& p) {
    SDL_Surface* s = IMG_Load(p.string().c_str());
    if (s == nullptr) {
        return std::nullopt;
    }
    Picture pic{s->w, s->h};
    SDL_FreeSurface(s);
    return pic;
}

// Just enough of a property-list tree for the checks.
struct Plist {
    enum class Kind { None, Dict, Array, String, Integer, Real, Bool } kind = Kind::None;
    std::map<std::string, Plist> dict;
    std::vector<Plist> array;
    std::string str;
    double number = 0;

    const Plist* get(const std::string& key) const {
        auto it = dict.find(key);
        return it == dict.end() ? nullptr : &it->second;
    }
    bool isNumber() const { return kind == Kind::Integer || kind == Kind::Real; }
};

inline Plist parsePlistNode(const tinyxml2::XMLElement* e) {
    Plist v;
    std::string tag = e->Name();
    if (tag == "dict") {
        v.kind = Plist::Kind::Dict;
        for (const tinyxml2::XMLElement* k = e->FirstChildElement(); k != nullptr;
             k = k->NextSiblingElement()) {
            const tinyxml2::XMLElement* val = k->NextSiblingElement();
            if (std::string(k->Name()) != "key" || val == nullptr) {
                break;
            }
            v.dict[k->GetText() ? k->GetText() : ""] = parsePlistNode(val);
            k = val;
        }
    } else if (tag == "array") {
        v.kind = Plist::Kind::Array;
        for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c != nullptr;
             c = c->NextSiblingElement()) {
            v.array.push_back(parsePlistNode(c));
        }
    } else if (tag == "string") {
        v.kind = Plist::Kind::String;
        v.str = e->GetText() ? e->GetText() : "";
    } else if (tag == "integer" || tag == "real") {
        v.kind = tag == "integer" ? Plist::Kind::Integer : Plist::Kind::Real;
        v.number = std::stod(e->GetText() ? e->GetText() : "0");
    } else if (tag == "true" || tag == "false") {
        v.kind = Plist::Kind::Bool;
        v.number = tag == "true";
    }
    return v;
}

// Reads a property list; a Plist of kind None when the file is missing or not a plist dictionary.
inline Plist readPlist(const fs::path& p) {
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(p.string().c_str()) != tinyxml2::XML_SUCCESS) {
        return {};
    }
    const tinyxml2::XMLElement* root = doc.FirstChildElement("plist");
    if (root == nullptr || root->FirstChildElement("dict") == nullptr) {
        return {};
    }
    return parsePlistNode(root->FirstChildElement("dict"));
}

// Decodes UTF-8 into code points (invalid bytes are skipped).
inline std::vector<char32_t> codepoints(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (int k = 1; k < len; ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

}  // namespace assetcheck
