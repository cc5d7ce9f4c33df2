/*
 * Implements a tree of loosely typed values in which type_ decides which field is read and the
 * other fields are ignored. Arrays and dictionaries are owned through heap pointers, so copying a
 * node copies its whole subtree while moving hands the pointers over. Conversions of text try an
 * exact integer parse before a real parse where the target is an integer, then clamp the result to
 * the target range. Lookups go through the const container accessors, which substitute shared
 * empty objects, so a chain of lookups keeps going after the first miss.
 */
#include "engine/storage/Value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/base/ParseNumber.h"

namespace engine {
namespace {

// One immutable object with static lifetime, so a lookup that misses can return a reference that
// doesn't dangle.
const Value& nullValue() {
    static const Value v;
    return v;
}

std::optional<double> parseReal(const std::string& text) {
    return parseDouble(text);
}

// The whole text has to be consumed: "12" gives 12, but "12px" and "2.9" stop early and give
// nothing. Digits beyond the int64_t range also give nothing, which leaves the caller to try
// parseReal.
std::optional<int64_t> parseInteger(const std::string& text) {
    if (text.empty()) return std::nullopt;
    int64_t i = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
    if (ec == std::errc() && p == text.data() + text.size()) return i;
    return std::nullopt;
}

template <typename Int>
Int saturate(double d) {
    // Out of range and NaN would be undefined behaviour as a plain cast.
    if (std::isnan(d)) return 0;
    double t = std::trunc(d);
    if (t <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    // The comparison must include equality. For int64_t the maximum, 2^63 - 1, has no exact double
    // and rounds up to 2^63, which a cast couldn't hold; here it returns the maximum instead.
    if (t >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return static_cast<Int>(t);
}

// Kept apart from the double overload so that large integers are clamped without rounding. For a
// 32-bit int, 3000000000 becomes 2147483647.
template <typename Int>
Int saturate(int64_t v) {
    if (v < std::numeric_limits<Int>::min()) return std::numeric_limits<Int>::min();
    if (v > std::numeric_limits<Int>::max()) return std::numeric_limits<Int>::max();
    return static_cast<Int>(v);
}

}  // namespace

Value::Value(ValueVector v) : type_(Type::Array), array_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : type_(Type::Dictionary), dict_(std::make_unique<ValueMap>(std::move(v))) {}

// A deep copy: copying the container runs this constructor again for each child, so the cost grows
// with the subtree and the two trees share nothing.
Value::Value(const Value& other)
    : type_(other.type_), b_(other.b_), i_(other.i_), d_(other.d_), s_(other.s_) {
    if (other.array_) array_ = std::make_unique<ValueVector>(*other.array_);
    if (other.dict_) dict_ = std::make_unique<ValueMap>(*other.dict_);
}

Value::Value(Value&& other) noexcept
    : type_(other.type_),
      b_(other.b_),
      i_(other.i_),
      d_(other.d_),
      s_(std::move(other.s_)),
      array_(std::move(other.array_)),
      dict_(std::move(other.dict_)) {
    // The scalars are still in the source but no longer count, and its container pointers are now
    // empty, so its type must stop claiming an array or dictionary.
    other.type_ = Type::Null;
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The copy is finished before anything held here is released, so assigning a value from
        // its own subtree, as in v = v["a"], works. If copying throws, this value is unchanged.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        type_ = other.type_;
        b_ = other.b_;
        i_ = other.i_;
        d_ = other.d_;
        s_ = std::move(other.s_);
        array_ = std::move(other.array_);
        dict_ = std::move(other.dict_);
        other.type_ = Type::Null;
    }
    return *this;
}

Value::~Value() = default;

bool Value::asBool(bool defaultValue) const {
    switch (type_) {
        case Type::Bool:
            return b_;
        case Type::Integer:
            return i_ != 0;
        case Type::Real:
            return d_ != 0.0;
        case Type::String:
            if (s_ == "true") return true;
            if (s_ == "false") return false;
            // Numeric text follows the non-zero rule, so "0" is false and "2" is true. The words
            // above match only in lower case.
            if (auto d = parseReal(s_)) return *d != 0.0;
            return defaultValue;
        default:
            return defaultValue;
    }
}

int64_t Value::asInt64(int64_t defaultValue) const {
    switch (type_) {
        case Type::Bool:
            return b_ ? 1 : 0;
        case Type::Integer:
            return i_;
        case Type::Real:
            return saturate<int64_t>(d_);
        case Type::String:
            // Integer first, because a double can't hold every int64_t: 9007199254740993 would
            // come back as 9007199254740992.
            if (auto i = parseInteger(s_)) return *i;
            if (auto d = parseReal(s_)) return saturate<int64_t>(*d);
            return defaultValue;
        default:
            return defaultValue;
    }
}

int Value::asInt(int defaultValue) const {
    switch (type_) {
        case Type::Real:
            return saturate<int>(d_);
        case Type::String:
            if (auto i = parseInteger(s_)) return saturate<int>(*i);
            if (auto d = parseReal(s_)) return saturate<int>(*d);
            return defaultValue;
        case Type::Bool:
        case Type::Integer:
            // Both types fit int64_t, so its accessor does the conversion and only the narrowing
            // is left.
            return saturate<int>(asInt64());
        default:
            return defaultValue;
    }
}

double Value::asDouble(double defaultValue) const {
    switch (type_) {
        case Type::Bool:
            return b_ ? 1.0 : 0.0;
        case Type::Integer:
            return static_cast<double>(i_);
        case Type::Real:
            return d_;
        case Type::String:
            return parseReal(s_).value_or(defaultValue);
        default:
            return defaultValue;
    }
}

float Value::asFloat(float defaultValue) const {
    return static_cast<float>(asDouble(static_cast<double>(defaultValue)));
}

std::string Value::asString(const std::string& defaultValue) const {
    switch (type_) {
        case Type::String:
            return s_;
        case Type::Bool:
            return b_ ? "true" : "false";
        case Type::Integer:
            return std::to_string(i_);
        case Type::Real: {
            char buf[64];
            auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d_);
            // to_chars writes no terminator, so the string is built from the range it filled. A
            // whole real loses its fraction: 1.0 gives "1".
            return ec == std::errc() ? std::string(buf, end) : defaultValue;
        }
        default:
            return defaultValue;
    }
}

const ValueVector& Value::asValueVector() const {
    static const ValueVector empty;
    return type_ == Type::Array && array_ ? *array_ : empty;
}

const ValueMap& Value::asValueMap() const {
    static const ValueMap empty;
    return type_ == Type::Dictionary && dict_ ? *dict_ : empty;
}

ValueVector& Value::arrayRef() {
    // Whatever the value held before is discarded here. The returned reference lasts only until
    // this value is given other contents.
    if (type_ != Type::Array || !array_) *this = Value(ValueVector{});
    return *array_;
}

ValueMap& Value::dictRef() {
    if (type_ != Type::Dictionary || !dict_) *this = Value(ValueMap{});
    return *dict_;
}

const Value& Value::operator[](const std::string& key) const {
    const ValueMap& m = asValueMap();
    auto it = m.find(key);
    // The reference points into the map, so it's valid only while that entry exists. A value that
    // isn't a dictionary searches the shared empty map and lands on the null value.
    return it == m.end() ? nullValue() : it->second;
}

const Value& Value::operator[](size_t index) const {
    const ValueVector& v = asValueVector();
    return index < v.size() ? v[index] : nullValue();
}

const Value& Value::operator[](int index) const {
    // Negative indexes are stopped before the cast, which would turn -1 into the largest size_t.
    return index < 0 ? nullValue() : (*this)[static_cast<size_t>(index)];
}

bool Value::contains(const std::string& key) const { return asValueMap().count(key) != 0; }

size_t Value::size() const {
    if (type_ == Type::Array) return asValueVector().size();
    if (type_ == Type::Dictionary) return asValueMap().size();
    return 0;
}

bool Value::operator==(const Value& other) const {
    // No conversion takes place between types, so integer 1 and real 1.0 are unequal even though
    // both read as 1.
    if (type_ != other.type_) return false;
    switch (type_) {
        case Type::Null:
            return true;
        case Type::Bool:
            return b_ == other.b_;
        case Type::Integer:
            return i_ == other.i_;
        case Type::Real:
            // NaN counts as equal to NaN, unlike in plain double comparison, so a tree containing
            // one still equals its copy.
            return d_ == other.d_ || (std::isnan(d_) && std::isnan(other.d_));
        case Type::String:
            return s_ == other.s_;
        case Type::Array:
            // Compares element by element through this same operator, so nested trees are compared
            // to their full depth.
            return asValueVector() == other.asValueVector();
        case Type::Dictionary:
            return asValueMap() == other.asValueMap();
    }
    return false;
}

}  // namespace engine
