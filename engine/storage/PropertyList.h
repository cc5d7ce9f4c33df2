#pragma once
// Reads and writes XML property lists (<plist><dict>...</dict></plist>), the format of the sprite
// atlases, particle files and language files, into a Value tree. Elements: dict (key/value pairs),
// array, string, integer, real, true, false; date and data are kept as their text. Reading never
// fails: a missing or malformed file gives an empty Dictionary and a log line naming the file.

#include <string>

#include "engine/storage/Value.h"

namespace engine {

class PropertyList {
  public:
    // `filename` goes through the asset search paths (FileUtils).
    static Value readFile(const std::string& filename);
    // `sourceName` names the document in log lines.
    static Value readString(const std::string& xml, const std::string& sourceName = "<string>");

    // The XML text of `value` as a plist document. A property list has no null: null entries of a
    // dictionary are left out and null array elements are written as empty strings.
    static std::string writeString(const Value& value);
    // writeString, saved atomically.
    static bool writeFile(const Value& value, const std::string& path);
};

}  // namespace engine
