/*
 * Resolves a font name to a file, then opens that file at a given size and outline and keeps the
 * result for later calls. Names, file bytes, open fonts and failures live in one shared instance.
 * Callers get raw pointers that the library still owns, and these dangle once closeAll() has run.
 */
#include "engine/label/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {
constexpr const char* kSystemFont = "font/Arial.ttf";

bool hasFontExtension(const std::string& name) {
    auto ends = [&](const char* ext) {
        std::string e(ext);
        // The strict size test rejects a bare ".ttf", which has no name before the extension.
        return name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
    };
    return ends(".ttf") || ends(".otf") || ends(".ttc") || ends(".TTF") || ends(".OTF");
}
}  // namespace

FontLibrary& FontLibrary::getInstance() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() { setDefaults(); }

FontLibrary::~FontLibrary() { closeAll(); }

void FontLibrary::reset() {
    FontLibrary& lib = getInstance();
    lib.closeAll();
    lib.setDefaults();
}

void FontLibrary::setDefaults() {
    names_ = {{"", kSystemFont},
              {"Arial", kSystemFont},
              {"arial", kSystemFont},
              {"Arial-Bold", "font/Arial-Bold.ttf"},
              {"Marker Felt", "font/MarkerFelt.otf"},
              {"font/Marker Felt", "font/MarkerFelt.otf"}};
    fallbacks_ = {"font/fallback/NotoSansCJK-Regular.ttc", "font/fallback/Loma.ttf"};
}

void FontLibrary::closeAll() {
    // TTF_CloseFont needs a running SDL_ttf; after TTF_Quit the pointers are just dropped.
    if (TTF_WasInit())
        for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
    fontData_.clear();  // only once no font reads from it
    failed_.clear();
}

void FontLibrary::mapFont(const std::string& name, const std::string& file) { names_[name] = file; }

std::string FontLibrary::fileForName(const std::string& name) const {
    if (auto it = names_.find(name); it != names_.end()) return it->second;
    if (hasFontExtension(name)) return name;
    // at() relies on the "" entry from setDefaults(); mapFont() can redirect that entry but not
    // remove it.
    return names_.at("");
}

_TTF_Font* FontLibrary::getFont(const std::string& file, int size, int outline) {
    // Clamped before the key is built, so sizes 0 and -3 share the entry of size 1.
    if (size <= 0) size = 1;
    auto key = std::make_tuple(file, size, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // Failure is kept per file: if size 12 fails, size 20 is refused too, while sizes already open
    // are still served above.
    if (failed_.count(file)) return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        logWarning("label: cannot start the font renderer: %s", TTF_GetError());
        failed_[file] = true;
        return nullptr;
    }
    // One copy of a font file's bytes serves every size and outline: a packed font has no file to
    // stream from, and the CJK fallback alone is tens of megabytes.
    auto bytes = fontData_.find(file);
    if (bytes == fontData_.end()) {
        std::string data;
        if (!FileUtils::getInstance()->readFile(file, data)) {
            logWarning("label: cannot open font %s: missing or unreadable", file.c_str());
            failed_[file] = true;
            return nullptr;
        }
        bytes = fontData_.emplace(file, std::move(data)).first;
    }
    // SDL reads these bytes in place, and map nodes never move, so later insertions leave the
    // pointer valid.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->second.data(), static_cast<int>(bytes->second.size()));
    // The 1 makes SDL_ttf close rw, even on failure; index 0 picks the first face of a .ttc.
    TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, size, 0) : nullptr;
    if (!font) {
        logWarning("label: cannot open font %s: %s", file.c_str(), TTF_GetError());
        failed_[file] = true;
        return nullptr;
    }
    if (outline > 0) TTF_SetFontOutline(font, outline);
    fonts_[key] = font;
    return font;
}

}  // namespace engine
