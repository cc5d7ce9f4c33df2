/*
 * Parses JSON text into a rapidjson document, with a handler between the reader and the document
 * that stops deep nesting. Document::Populate runs a generator; the reader inside it sends its
 * events to DepthLimit, which forwards them to the document, and a false from the handler ends the
 * parse. The parse result and the handler live outside the generator, so the cause of a failure
 * can still be examined after Populate returns.
 */
#include "engine/storage/JsonParse.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace engine {
namespace {

// Passes every event to the document and counts open arrays and objects on the way.
class DepthLimit {
  public:
    DepthLimit(rapidjson::Document& doc, int maxDepth) : doc_(doc), maxDepth_(maxDepth) {}
    bool tooDeep() const { return tooDeep_; }

    bool Null() { return doc_.Null(); }
    bool Bool(bool b) { return doc_.Bool(b); }
    bool Int(int i) { return doc_.Int(i); }
    bool Uint(unsigned i) { return doc_.Uint(i); }
    bool Int64(int64_t i) { return doc_.Int64(i); }
    bool Uint64(uint64_t i) { return doc_.Uint64(i); }
    bool Double(double d) { return doc_.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return doc_.RawNumber(s, n, copy); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc_.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc_.Key(s, n, copy); }
    bool StartObject() { return open() && doc_.StartObject(); }
    bool EndObject(rapidjson::SizeType n) { return close() && doc_.EndObject(n); }
    bool StartArray() { return open() && doc_.StartArray(); }
    bool EndArray(rapidjson::SizeType n) { return close() && doc_.EndArray(n); }

  private:
    // Counts the containers open at this moment, not their total: with a limit of 2, [[1],[2]]
    // passes, while [[[ stops at the third bracket.
    bool open() {
        if (++depth_ <= maxDepth_) return true;
        tooDeep_ = true;
        return false;
    }
    bool close() {
        --depth_;
        return true;
    }

    rapidjson::Document& doc_;
    int maxDepth_;
    int depth_ = 0;
    bool tooDeep_ = false;
};

}  // namespace

bool parseJson(rapidjson::Document& doc, std::string_view text, std::string& why, int maxDepth) {
    DepthLimit limit(doc, maxDepth);
    rapidjson::ParseResult result;
    auto generator = [&](rapidjson::Document&) {
        rapidjson::MemoryStream ms(text.data(), text.size());
        // This stream skips a UTF-8 byte order mark; the memory stream below it goes by length, so
        // the text needs no closing NUL.
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in(ms);
        rapidjson::Reader reader;
        result = reader.Parse<rapidjson::kParseIterativeFlag>(in, limit);
        return !result.IsError();
    };
    doc.SetNull();
    // Populate takes over the built tree only when the generator returns true.
    doc.Populate(generator);
    if (!result.IsError()) return true;
    doc.SetNull();
    // The reader reports a refused depth only as a terminated parse, so the flag supplies the real
    // cause.
    why = "offset " + std::to_string(result.Offset()) + ": " +
          (limit.tooDeep() ? std::string("nested deeper than ") + std::to_string(maxDepth)
                           : std::string(rapidjson::GetParseError_En(result.Code())));
    return false;
}

}  // namespace engine
