#pragma once
// A tree of plain values as read from property lists (and useful for any loosely typed data): null,
// bool, integer, real, string, array or dictionary. Readers never fail: a typed accessor on the wrong
// type or a lookup of a missing key or index gives the default or a shared null Value, so code can
// walk a document with chains like plist["frames"]["a.png"]["x"].asInt() without checking each step.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
  public:
    enum class Type { Null, Bool, Integer, Real, String, Array, Dictionary };

    Value() = default;
    Value(bool v) : type_(Type::Bool), b_(v) {}
    Value(int v) : type_(Type::Integer), i_(v) {}
    Value(int64_t v) : type_(Type::Integer), i_(v) {}
    Value(double v) : type_(Type::Real), d_(v) {}
    Value(float v) : type_(Type::Real), d_(v) {}
    Value(const char* v) : type_(Type::String), s_(v) {}
    Value(std::string v) : type_(Type::String), s_(std::move(v)) {}
    Value(ValueVector v);
    Value(ValueMap v);
    static Value array() { return Value(ValueVector{}); }
    static Value dictionary() { return Value(ValueMap{}); }

    Value(const Value& other);
    // A moved-from Value is Null.
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isInteger() const { return type_ == Type::Integer; }
    bool isReal() const { return type_ == Type::Real; }
    // Integer or real.
    bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real; }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isDictionary() const { return type_ == Type::Dictionary; }

    // Conversions: numbers convert among themselves (reals truncate toward zero, saturating at the
    // integer range); bools read as 0/1 and numbers as bools by non-zero; strings convert when the
    // whole text is a number (for bools also "true"/"false"); numbers read as strings give their
    // shortest decimal text and bools "true"/"false".
    // Anything else, including arrays and dictionaries, gives the default.
    bool asBool(bool defaultValue = false) const;
    int asInt(int defaultValue = 0) const;
    int64_t asInt64(int64_t defaultValue = 0) const;
    float asFloat(float defaultValue = 0.0f) const;
    double asDouble(double defaultValue = 0.0) const;
    std::string asString(const std::string& defaultValue = std::string()) const;

    // The contents, or a shared empty container when this is not an array / dictionary.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    // Mutable access; a value of another type becomes an empty container first.
    ValueVector& arrayRef();
    ValueMap& dictRef();

    // Safe lookups: a shared null Value when the key or index is absent or the type differs.
    const Value& operator[](const std::string& key) const;
    const Value& operator[](const char* key) const { return (*this)[std::string(key)]; }
    const Value& operator[](size_t index) const;
    const Value& operator[](int index) const;
    bool contains(const std::string& key) const;
    // Number of entries of an array or dictionary, 0 otherwise.
    size_t size() const;

    bool operator==(const Value& other) const;

  private:
    Type type_ = Type::Null;
    bool b_ = false;
    int64_t i_ = 0;
    double d_ = 0.0;
    std::string s_;
    // Held through pointers so Value can contain its own containers.
    std::unique_ptr<ValueVector> array_;
    std::unique_ptr<ValueMap> dict_;
};

}  // namespace engine
