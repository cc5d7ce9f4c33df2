/*
 * Converts between XML property lists and Value trees. Reading loads the text through FileUtils,
 * parses it with tinyxml2 and lets Reader walk the elements recursively; the first error empties
 * the result at every level and leaves one message for the log. Writing walks the Value tree
 * recursively into an XMLPrinter and hands the finished text to FileUtils.
 */
#include "engine/storage/PropertyList.h"

#include <tinyxml2.h>

#include <charconv>
#include <cstring>
#include <optional>

#include "engine/base/Log.h"
#include "engine/base/ParseNumber.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace {

using tinyxml2::XMLElement;

// Numbers are trimmed here because the document is parsed with its whitespace kept. Null and
// all-blank text both give an empty string, which the number parsers refuse.
std::string trimmed(const char* text) {
    if (!text) return {};
    std::string s(text);
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// Drops whitespace inside the text as well as around it, so data broken over several lines becomes
// one run: "QUJD\n  REVG" gives "QUJDREVG".
std::string withoutWhitespace(const char* text) {
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (!std::strchr(" \t\r\n", *p)) out += *p;
    }
    return out;
}

// One Reader serves one document: error is set by fail and read by readString once parse has
// returned nothing.
class Reader {
  public:
    std::string error;

    // Calls itself for nested containers. A nullopt from any child is passed straight up, so a
    // partly read tree is never returned.
    std::optional<Value> parse(const XMLElement* e) {
        const char* name = e->Name();
        if (std::strcmp(name, "dict") == 0) return parseDict(e);
        if (std::strcmp(name, "array") == 0) {
            Value array = Value::array();
            for (const XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
                auto v = parse(c);
                if (!v) return std::nullopt;
                array.arrayRef().push_back(std::move(*v));
            }
            return array;
        }
        if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0) {
            // GetText gives null for an element with no text, which here means an empty string and
            // not an error.
            const char* text = e->GetText();
            return Value(std::string(text ? text : ""));
        }
        if (std::strcmp(name, "data") == 0) return Value(withoutWhitespace(e->GetText()));
        if (std::strcmp(name, "integer") == 0) return parseInteger(e);
        if (std::strcmp(name, "real") == 0) return parseReal(e);
        if (std::strcmp(name, "true") == 0) return Value(true);
        if (std::strcmp(name, "false") == 0) return Value(false);
        return fail(e, std::string("unknown element <") + name + ">");
    }

  private:
    // Returns nullopt so that a caller can record the message and give up in one statement.
    std::optional<Value> fail(const XMLElement* e, const std::string& what) {
        error = what + " at line " + std::to_string(e->GetLineNum());
        return std::nullopt;
    }

    // Keys and values are siblings in the XML, so the loop takes them in pairs: a key element,
    // then whichever element follows it. An empty key element is accepted as the key "".
    std::optional<Value> parseDict(const XMLElement* e) {
        Value dict = Value::dictionary();
        for (const XMLElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            if (std::strcmp(c->Name(), "key") != 0)
                return fail(c, std::string("<") + c->Name() + "> without a <key>");
            const char* keyText = c->GetText();
            std::string key = keyText ? keyText : "";
            const XMLElement* valueElement = c->NextSiblingElement();
            if (!valueElement) return fail(c, "key \"" + key + "\" without a value");
            auto v = parse(valueElement);
            if (!v) return std::nullopt;
            // When a key occurs twice, the later value replaces the earlier one.
            dict.dictRef()[key] = std::move(*v);
            // Moves onto the value, so that the loop's own step reaches the next key.
            c = valueElement;
        }
        return dict;
    }

    std::optional<Value> parseInteger(const XMLElement* e) {
        std::string text = trimmed(e->GetText());
        const char* first = text.data();
        // from_chars accepts a leading minus but no plus, so the plus is stepped over.
        if (!text.empty() && text[0] == '+') ++first;
        int64_t v = 0;
        auto [p, ec] = std::from_chars(first, text.data() + text.size(), v);
        // The whole text must be used up: "12" passes, while "12x" stops at the x and is refused,
        // as is a number beyond 64 bits.
        if (text.empty() || ec != std::errc() || p != text.data() + text.size())
            return fail(e, "bad integer \"" + text + "\"");
        return Value(v);
    }

    std::optional<Value> parseReal(const XMLElement* e) {
        std::string text = trimmed(e->GetText());
        const char* first = text.data();
        if (!text.empty() && text[0] == '+') ++first;
        // The view starts after a skipped plus sign, and its length shrinks with it: "+1.5" is
        // passed on as the three characters "1.5".
        auto v = parseDouble(std::string_view(first, size_t(text.data() + text.size() - first)));
        if (text.empty() || !v) return fail(e, "bad real \"" + text + "\"");
        return Value(*v);
    }
};

// Recurses through arrays and dictionaries. The switch has no default, so a Value type added later
// needs its own case here or it writes nothing.
void writeValue(tinyxml2::XMLPrinter& out, const Value& v) {
    switch (v.getType()) {
        case Value::Type::Null:
        case Value::Type::String:
            out.OpenElement("string");
            if (v.isString() && !v.asString().empty()) out.PushText(v.asString().c_str());
            out.CloseElement();
            break;
        case Value::Type::Bool:
            out.OpenElement(v.asBool() ? "true" : "false");
            out.CloseElement();
            break;
        case Value::Type::Integer:
            out.OpenElement("integer");
            out.PushText(std::to_string(v.asInt64()).c_str());
            out.CloseElement();
            break;
        case Value::Type::Real:
            out.OpenElement("real");
            out.PushText(v.asString().c_str());
            out.CloseElement();
            break;
        case Value::Type::Array:
            out.OpenElement("array");
            for (const Value& e : v.asValueVector()) writeValue(out, e);
            out.CloseElement();
            break;
        case Value::Type::Dictionary:
            out.OpenElement("dict");
            for (const auto& [key, e] : v.asValueMap()) {
                // Skipped before the key is written; a key without a value would break the pairs
                // that parseDict expects.
                if (e.isNull()) continue;
                out.OpenElement("key");
                if (!key.empty()) out.PushText(key.c_str());
                out.CloseElement();
                writeValue(out, e);
            }
            out.CloseElement();
            break;
    }
}

}  // namespace

Value PropertyList::readFile(const std::string& filename) {
    std::string xml;
    if (!FileUtils::getInstance()->readFile(filename, xml)) {
        log("PropertyList: cannot read \"%s\"", filename.c_str());
        return Value::dictionary();
    }
    return readString(xml, filename);
}

Value PropertyList::readString(const std::string& xml, const std::string& sourceName) {
    // Keeping whitespace preserves leading and trailing blanks in strings, which matter in texts
    // such as language files.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        log("PropertyList: malformed \"%s\": %s", sourceName.c_str(), doc.ErrorStr());
        return Value::dictionary();
    }
    const XMLElement* root = doc.RootElement();
    if (!root) {
        log("PropertyList: malformed \"%s\": no root element", sourceName.c_str());
        return Value::dictionary();
    }
    // The <plist> wrapper is optional: a bare <dict> document is accepted as well.
    if (std::strcmp(root->Name(), "plist") == 0) {
        // Only the first element inside the wrapper is read, and it may be of any kind: an array
        // or a single string is returned as such, not as a dictionary.
        root = root->FirstChildElement();
        if (!root) return Value::dictionary();
    }
    Reader reader;
    auto value = reader.parse(root);
    if (!value) {
        log("PropertyList: malformed \"%s\": %s", sourceName.c_str(), reader.error.c_str());
        return Value::dictionary();
    }
    return std::move(*value);
}

std::string PropertyList::writeString(const Value& value) {
    tinyxml2::XMLPrinter out;
    out.PushHeader(false, true);
    out.OpenElement("plist");
    out.PushAttribute("version", "1.0");
    writeValue(out, value);
    out.CloseElement();
    // CStrSize counts the closing NUL, which must not become part of the string.
    return std::string(out.CStr(), static_cast<size_t>(out.CStrSize() - 1));
}

bool PropertyList::writeFile(const Value& value, const std::string& path) {
    return FileUtils::getInstance()->writeStringToFile(writeString(value), path);
}

}  // namespace engine
