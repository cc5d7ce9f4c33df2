/*
 * Parses the text form of a bitmap font and keeps each usable result in a cache keyed by file
 * name. load() looks in the cache, reads the text and hands it to parse(), which splits each line
 * into a tag and key=value pairs and fills the glyph, page and kerning tables. Ids are
 * range-checked on the way in, so a line with an unusable one is dropped while the rest of the
 * font stays. Textures are left to page(), which gets them through TextureCache.
 */
#include "engine/label/BMFont.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/render/AssetPath.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

constexpr double kMaxMetric = 65536.0;
constexpr int kMaxCodePoint = 0x10ffff;
constexpr int kMaxPage = 255;

// key=value pairs of one line; values may be quoted.
std::map<std::string, std::string> fields(const std::string& line, std::string& tag) {
    std::map<std::string, std::string> out;
    size_t i = 0, n = line.size();
    while (i < n && line[i] == ' ') ++i;
    // For the line: char id=65 page="0", the tag is char and the map holds 65 under id and 0 under
    // page, both still as text.
    size_t tagEnd = line.find(' ', i);
    tag = line.substr(i, tagEnd == std::string::npos ? std::string::npos : tagEnd - i);
    i = tagEnd == std::string::npos ? n : tagEnd;
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t eq = line.find('=', i);
        if (eq == std::string::npos) break;
        std::string key = line.substr(i, eq - i);
        i = eq + 1;
        std::string value;
        if (i < n && line[i] == '"') {
            size_t close = line.find('"', i + 1);
            // A missing closing quote takes the rest of the line as the value; i then passes n and
            // ends the loop.
            if (close == std::string::npos) close = n;
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t end = line.find_first_of(" \t\r", i);
            if (end == std::string::npos) end = n;
            value = line.substr(i, end - i);
            i = end;
        }
        out[key] = value;
    }
    return out;
}

// A missing key, text that is no number, infinity and NaN all read as 0.
double number(const std::map<std::string, std::string>& f, const char* key) {
    auto it = f.find(key);
    if (it == f.end()) return 0.0;
    double d = std::strtod(it->second.c_str(), nullptr);
    return std::isfinite(d) ? d : 0.0;
}

// Pixel metrics: a value no page could have is clamped, so the float cast stays defined.
float num(const std::map<std::string, std::string>& f, const char* key) {
    return float(std::clamp(number(f, key), -kMaxMetric, kMaxMetric));
}

// Ids, pages and code points: whole numbers in [lo, hi], or nothing.
std::optional<int> whole(const std::map<std::string, std::string>& f, const char* key, int lo, int hi) {
    double d = number(f, key);
    // For code points 65 passes, while 65.5, -1 and 1114112 give nothing. A missing key counts as
    // 0, which passes wherever lo is 0.
    if (d != std::trunc(d) || d < lo || d > hi) return std::nullopt;
    return int(d);
}

std::map<std::string, std::shared_ptr<const BMFont>>& cache() {
    static std::map<std::string, std::shared_ptr<const BMFont>> fonts;
    return fonts;
}

}  // namespace

std::shared_ptr<const BMFont> BMFont::load(const std::string& fntFile) {
    if (auto it = cache().find(fntFile); it != cache().end()) return it->second;
    std::string text;
    if (!FileUtils::getInstance()->readFile(fntFile, text)) {
        logWarning("label: cannot read bitmap font %s", fntFile.c_str());
        return nullptr;
    }
    std::shared_ptr<const BMFont> font = parse(text, assetDirectoryOf(fntFile), fntFile);
    // Only successes are stored, so a font that failed is read and parsed again at the next call.
    if (font) cache()[fntFile] = font;
    return font;
}

// Fonts still held elsewhere live on through their shared_ptr; the next load() of such a file
// builds a second, separate object.
void BMFont::clearCache() { cache().clear(); }

std::shared_ptr<BMFont> BMFont::parse(const std::string& text, const std::string& folder,
                                      const std::string& nameForLog) {
    auto font = std::make_shared<BMFont>();
    std::istringstream in(text);
    std::string line, tag;
    int lineNo = 0;
    auto skip = [&](const char* what) {
        logWarning("label: bitmap font %s line %d: %s out of range, line skipped", nameForLog.c_str(), lineNo,
                   what);
    };
    while (std::getline(in, line)) {
        ++lineNo;
        auto f = fields(line, tag);
        if (tag == "info") {
            // A negative size is kept as its magnitude, e.g. -32 as 32.
            font->size_ = std::abs(num(f, "size"));
        } else if (tag == "common") {
            font->lineHeight_ = num(f, "lineHeight");
            font->base_ = num(f, "base");
        } else if (tag == "page") {
            auto id = whole(f, "id", 0, kMaxPage);
            if (!id) {
                skip("page id");
                continue;
            }
            // Pages are decoded on first use: a language shows glyphs of only some of them, and a
            // page of the Chinese font is 4 MiB of pixels.
            std::string file = f["file"];
            if (!file.empty() && FileUtils::getInstance()->isFileExist(folder + file))
                font->pages_[*id] = Page{folder + file, nullptr, false};
            else if (!file.empty())
                logWarning("label: bitmap font %s: page %s is missing", nameForLog.c_str(), file.c_str());
        } else if (tag == "char") {
            auto id = whole(f, "id", 0, kMaxCodePoint);
            auto page = whole(f, "page", 0, kMaxPage);
            if (!id || !page) {
                skip(!id ? "char id" : "char page");
                continue;
            }
            Glyph g;
            g.rect = Rect(num(f, "x"), num(f, "y"), num(f, "width"), num(f, "height"));
            g.xOffset = num(f, "xoffset");
            g.yOffset = num(f, "yoffset");
            g.xAdvance = num(f, "xadvance");
            // Not checked against pages_, so a glyph may name a page that was never registered;
            // page() returns null for it.
            g.page = *page;
            font->glyphs_[char32_t(*id)] = g;
        } else if (tag == "kerning") {
            auto first = whole(f, "first", 0, kMaxCodePoint), second = whole(f, "second", 0, kMaxCodePoint);
            if (!first || !second) {
                skip("kerning pair");
                continue;
            }
            // The order of the pair matters: (A, V) and (V, A) are separate entries. A repeated
            // pair keeps the last amount.
            font->kernings_[{char32_t(*first), char32_t(*second)}] = num(f, "amount");
        }
    }
    // Judged only after the last line, since the tags may come in any order. A page counts once
    // its file exists, even though nothing has been decoded yet.
    if (font->glyphs_.empty() || font->pages_.empty() || font->lineHeight_ <= 0) {
        logWarning("label: bitmap font %s has no usable glyphs, pages or line height", nameForLog.c_str());
        return nullptr;
    }
    return font;
}

// The result points into the font's own map, so it is valid only while the font lives.
const BMFont::Glyph* BMFont::glyph(char32_t c) const {
    auto it = glyphs_.find(c);
    return it == glyphs_.end() ? nullptr : &it->second;
}

float BMFont::kerning(char32_t first, char32_t second) const {
    auto it = kernings_.find({first, second});
    return it == kernings_.end() ? 0.0f : it->second;
}

Texture2D* BMFont::page(int id) const {
    auto it = pages_.find(id);
    if (it == pages_.end()) return nullptr;
    Page& p = it->second;
    if (!p.tried) {
        // Set before loading, so a page that failed is not tried again; later calls return the
        // null texture.
        p.tried = true;
        p.texture = TextureCache::getInstance().addImage(p.file);
    }
    return p.texture.get();
}

}  // namespace engine
