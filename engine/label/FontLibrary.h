#pragma once
// The TrueType fonts labels draw with: the map from the font names the game uses ("Arial",
// "font/Marker Felt") to bundled font files, the fallback chain (CJK, then Thai) for characters a font
// lacks, and a cache of opened fonts per file, size and outline.

#include <map>
#include <string>
#include <tuple>
#include <vector>

struct _TTF_Font;

namespace engine {

class FontLibrary {
  public:
    static FontLibrary& getInstance();
    // Closes every font and restores the default name map and fallbacks (tests).
    static void reset();

    // Maps a font name to a file (an asset name or an absolute path).
    void mapFont(const std::string& name, const std::string& file);
    // The file for a name: the mapped one; the name itself when it names a font file; else the
    // system font.
    std::string fileForName(const std::string& name) const;
    void setFallbackFiles(std::vector<std::string> files) { fallbacks_ = std::move(files); }
    const std::vector<std::string>& getFallbackFiles() const { return fallbacks_; }

    // An opened font (pixel size, outline thickness), or nullptr after one log line per file.
    _TTF_Font* getFont(const std::string& file, int size, int outline = 0);

    ~FontLibrary();

  private:
    FontLibrary();
    void setDefaults();
    void closeAll();

    std::map<std::string, std::string> names_;
    std::vector<std::string> fallbacks_;
    std::map<std::tuple<std::string, int, int>, _TTF_Font*> fonts_;
    std::map<std::string, bool> failed_;
    std::map<std::string, std::string> fontData_;  // file bytes the open fonts read from, by file
};

}  // namespace engine
