#pragma once
// JSON for the files a game keeps of its own (saves and the like), without the JSON library in the
// caller: a reader that checks each field as it takes it, naming the field's JSON path and what was
// expected, and a builder that writes a document as compact text. What a document means is the
// caller's; nothing here knows it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Math.h"

namespace sb {

/// Parses a whole document (comments allowed, nested at most kMaxJsonDepth deep); nullptr with
/// `error` saying where and what is wrong.
std::shared_ptr<const nlohmann::json> parseJsonDocument(std::string_view text, std::string& error);

/// Reads the fields of a document, each check naming the field's JSON path; the first problem is
/// kept in `error` and every later read is then a no-op, so a caller checks ok() once at the end.
class JsonReader {
  public:
    explicit JsonReader(std::string& error) : error_(error) {}
    bool ok() const { return error_.empty(); }
    /// Keeps "PATH: WHAT" as the problem, unless one is kept already.
    void fail(const std::string& path, const std::string& what);

    /// obj[key], failing when obj is not an object or has no such member.
    const nlohmann::json* field(const nlohmann::json& obj, const std::string& path, const char* key);
    /// A finite number from lo to hi (0 after a failure).
    float number(const nlohmann::json& obj, const std::string& path, const char* key, float lo, float hi);
    float number(const nlohmann::json& v, const std::string& path, float lo, float hi);
    /// A whole number from lo to hi (0 after a failure).
    int64_t integer(const nlohmann::json& obj, const std::string& path, const char* key, int64_t lo,
                    int64_t hi);
    /// [x, y], each within ±limit.
    Vec2 pair(const nlohmann::json& obj, const std::string& path, const char* key, float limit);
    /// An array member (nullptr after a failure).
    const nlohmann::json* array(const nlohmann::json& obj, const std::string& path, const char* key);
    std::string string(const nlohmann::json& obj, const std::string& path, const char* key);

    // Looks that check nothing and fail nothing.
    static bool isObject(const nlohmann::json& v);
    static bool isNull(const nlohmann::json& v);
    static bool isString(const nlohmann::json& v);
    /// obj[key] when obj is an object that has it, else nullptr.
    static const nlohmann::json* find(const nlohmann::json& obj, const char* key);
    /// The number of elements of an array (0 for anything else) and one of them.
    static size_t size(const nlohmann::json& array);
    static const nlohmann::json& at(const nlohmann::json& array, size_t i);

  private:
    std::string& error_;
};

/// A document being built: a value that is null, a number, a text, an array or an object.
class JsonBuilder {
  public:
    JsonBuilder(); ///< null
    explicit JsonBuilder(nlohmann::json&& value);
    JsonBuilder(JsonBuilder&&) noexcept;
    JsonBuilder& operator=(JsonBuilder&&) noexcept;
    ~JsonBuilder();

    static JsonBuilder object();
    static JsonBuilder array();
    /// As the state dump writes a float: the shortest decimal that reads back to it.
    static JsonBuilder number(float v);
    static JsonBuilder integer(int64_t v);
    static JsonBuilder text(std::string v);
    static JsonBuilder pair(Vec2 v);

    /// Sets a member of an object.
    JsonBuilder& set(const char* key, JsonBuilder value);
    /// Appends to an array.
    JsonBuilder& push(JsonBuilder value);
    void reserve(size_t n);

    /// Compact text, members in key order; text that is not UTF-8 has its bad bytes replaced.
    std::string dump() const;

  private:
    std::unique_ptr<nlohmann::json> value_;
};

} // namespace sb
