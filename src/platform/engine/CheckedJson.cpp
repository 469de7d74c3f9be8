/*
 * Wraps the JSON library so that callers can read and build documents through opaque values.
 * Reading starts with parseJsonDocument; JsonReader's typed reads then go through field(), which
 * reports a missing member, and add their own type and range checks. The reader shares one error
 * string with its caller, and once that is set the checked reads return zero or empty values.
 * JsonBuilder works the other way, moving child values into a parent until dump() writes the text.
 */
#include "platform/engine/CheckedJson.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/ContentFile.h"
#include "platform/engine/FieldKinds.h"

namespace sb {

using json = nlohmann::json;

std::shared_ptr<const json> parseJsonDocument(std::string_view text, std::string& error) {
    auto out = std::make_shared<json>();
    if (!parseContentJson(text, *out, error)) return nullptr;
    return out;
}

// Later problems are dropped, as they often follow from the first. A string that is already
// non-empty when the reader is made counts as a failure too.
void JsonReader::fail(const std::string& path, const std::string& what) {
    if (ok()) error_ = path + ": " + what;
}

const json* JsonReader::field(const json& obj, const std::string& path, const char* key) {
    if (!ok()) return nullptr;
    if (!obj.is_object()) {
        fail(path, "expected an object, found " + describeJson(obj));
        return nullptr;
    }
    auto it = obj.find(key);
    if (it == obj.end()) {
        fail(path + "/" + key, "missing");
        return nullptr;
    }
    return &*it;
}

float JsonReader::number(const json& obj, const std::string& path, const char* key, float lo, float hi) {
    const json* v = field(obj, path, key);
    // The 0 after a failure may lie outside lo..hi, so the result must not be used before ok() is
    // checked.
    return v ? number(*v, path + "/" + key, lo, hi) : 0;
}

float JsonReader::number(const json& v, const std::string& path, float lo, float hi) {
    if (!ok()) return 0;
    if (!v.is_number()) {
        fail(path, "expected a number, found " + describeJson(v));
        return 0;
    }
    const double d = v.get<double>();
    // Compared as a double, before narrowing, so a number such as 1e300 is refused here and never
    // reaches the float conversion.
    if (!std::isfinite(d) || d < lo || d > hi) {
        fail(path, "expected a number from " + json(lo).dump() + " to " + json(hi).dump() + ", found " +
                       describeJson(v));
        return 0;
    }
    return float(d);
}

int64_t JsonReader::integer(const json& obj, const std::string& path, const char* key, int64_t lo,
                            int64_t hi) {
    const json* v = field(obj, path, key);
    if (!v) return 0;
    const std::string p = path + "/" + key;
    // Goes by how the number was written: 3 passes, but 3.0 is stored as floating point and is
    // refused.
    if (!v->is_number_integer()) {
        fail(p, "expected a whole number, found " + describeJson(*v));
        return 0;
    }
    auto outOfRange = [&] {
        fail(p, "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                    ", found " + describeJson(*v));
        return 0;
    };
    // Above INT64_MAX nlohmann keeps it unsigned; such a number is out of range anyway.
    if (v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(INT64_MAX)) return outOfRange();
    const int64_t i = v->get<int64_t>();
    if (i < lo || i > hi) return outOfRange();
    return i;
}

Vec2 JsonReader::pair(const json& obj, const std::string& path, const char* key, float limit) {
    const json* v = field(obj, path, key);
    if (!v) return {};
    const std::string p = path + "/" + key;
    if (!v->is_array() || v->size() != 2) {
        fail(p, "expected [x, y], found " + describeJson(*v));
        return {};
    }
    // Braced initialisers run left to right, so when both elements are bad the error names x, at
    // "/0".
    return {number((*v)[0], p + "/0", -limit, limit), number((*v)[1], p + "/1", -limit, limit)};
}

const json* JsonReader::array(const json& obj, const std::string& path, const char* key) {
    const json* v = field(obj, path, key);
    if (v && !v->is_array()) {
        fail(path + "/" + key, "expected an array, found " + describeJson(*v));
        return nullptr;
    }
    return v;
}

std::string JsonReader::string(const json& obj, const std::string& path, const char* key) {
    const json* v = field(obj, path, key);
    if (!v) return "";
    if (!v->is_string()) {
        fail(path + "/" + key, "expected a text, found " + describeJson(*v));
        return "";
    }
    return v->get<std::string>();
}

bool JsonReader::isObject(const json& v) {
    return v.is_object();
}
bool JsonReader::isNull(const json& v) {
    return v.is_null();
}
bool JsonReader::isString(const json& v) {
    return v.is_string();
}
// For optional members: absence is an ordinary answer here, whereas field() records it as an
// error.
const json* JsonReader::find(const json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}
size_t JsonReader::size(const json& array) {
    return array.is_array() ? array.size() : 0;
}
// Does no bounds check; i must be below size(array).
const json& JsonReader::at(const json& array, size_t i) {
    return array[i];
}

JsonBuilder::JsonBuilder() : value_(std::make_unique<json>()) {}
JsonBuilder::JsonBuilder(json&& value) : value_(std::make_unique<json>(std::move(value))) {}
// Defined here because the header only forward-declares the JSON type, which unique_ptr needs
// complete to delete. A moved-from builder holds no value and must not be used until it is
// assigned again.
JsonBuilder::JsonBuilder(JsonBuilder&&) noexcept = default;
JsonBuilder& JsonBuilder::operator=(JsonBuilder&&) noexcept = default;
JsonBuilder::~JsonBuilder() = default;

JsonBuilder JsonBuilder::object() {
    return JsonBuilder(json::object());
}
JsonBuilder JsonBuilder::array() {
    return JsonBuilder(json::array());
}
JsonBuilder JsonBuilder::number(float v) {
    return JsonBuilder(dumpFloat(v));
}
JsonBuilder JsonBuilder::integer(int64_t v) {
    return JsonBuilder(json(v));
}
JsonBuilder JsonBuilder::text(std::string v) {
    return JsonBuilder(json(std::move(v)));
}
JsonBuilder JsonBuilder::pair(Vec2 v) {
    return JsonBuilder(json::array({dumpFloat(v.x), dumpFloat(v.y)}));
}

// A null builder becomes an object on its first set(), and setting a key again replaces its value.
// On a number, text or array the library throws.
JsonBuilder& JsonBuilder::set(const char* key, JsonBuilder value) {
    (*value_)[key] = std::move(*value.value_);
    return *this;
}
// A null builder becomes an array on its first push(); any other non-array makes the library
// throw.
JsonBuilder& JsonBuilder::push(JsonBuilder value) {
    value_->push_back(std::move(*value.value_));
    return *this;
}
void JsonBuilder::reserve(size_t n) {
    // Only a hint, ignored unless the builder is already an array.
    if (value_->is_array()) value_->get_ref<json::array_t&>().reserve(n);
}

std::string JsonBuilder::dump() const {
    // The -1 selects output without line breaks or indentation. The library's default handler
    // would throw on invalid UTF-8, losing the whole document.
    return value_->dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace sb
