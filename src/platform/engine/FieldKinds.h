#pragma once
// What each kind of reflected field does, in one table: how a file's value is read into it, how a
// clone copies it, how a state dump writes it, and what a message says it expects. A new kind is
// one entry here, not a case in four switches.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Registry.h"

namespace sb {

/// What reading a field needs from the file being read: reporting, and the names that only the
/// file knows (object paths, prefabs) or the asset library finds (sprites, sounds).
class FieldReader {
  public:
    virtual ~FieldReader() = default;
    virtual void problem(const std::string& path, std::string message) = 0;
    /// An object path, {"prefab": NAME} or null.
    virtual bool object(const nlohmann::json& v, const std::string& path, ObjectRef& out) = 0;
    virtual SpritePtr sprite(const std::string& name, std::string* error) = 0;
    virtual ClipPtr clip(const std::string& name, std::string* error) = 0;
    /// A component type by name, from the registry the file is read with.
    virtual const TypeInfo* findType(const std::string& name) = 0;

    /// A number within `r`, read as double so no out-of-range value is ever cast to float; anything
    /// else is a problem naming the range.
    bool number(const nlohmann::json& v, const NumberRange& r, const std::string& path, double& out);
    /// [x, y(, z...)] of minN to maxN numbers, each within `r`. Not such an array: false with no
    /// problem (the caller says what it expected); a part outside `r`: false with that problem.
    bool vector(const nlohmann::json& v, float* out, size_t minN, size_t maxN, const NumberRange& r,
                const std::string& path, bool& reported);
    /// The same, reporting "`expected`, got ..." when the value is not such an array.
    bool vector(const nlohmann::json& v, float* out, size_t minN, size_t maxN, const NumberRange& r,
                const std::string& path, const char* expected);
    /// A component of the field's type on the object the value names.
    bool component(const FieldInfo& f, const nlohmann::json& v, const std::string& path, ComponentRef& out);
};

struct FieldKindOps {
    /// What a file must give, for messages: "a number".
    const char* expected;
    /// Reads a file's value into the field of `c`, reporting every problem through the reader.
    void (*decode)(FieldReader& in, const FieldInfo& f, Component* c, const nlohmann::json& v,
                   const std::string& path);
    /// Copies the field from one component to another, references passed through `remap`.
    void (*copy)(const FieldInfo& f, Component* from, Component* to, const RefRemap* remap);
    /// The field's value for state dumps.
    nlohmann::json (*dump)(const FieldInfo& f, Component* c);
};

const FieldKindOps& fieldKindOps(FieldKind k);

/// A float as the shortest decimal that reads back to it; not-a-number and infinities as null.
nlohmann::json dumpFloat(float v);
/// An object reference as a dump writes it: its path, {"prefab": NAME} for a template, or null.
nlohmann::json dumpObjectRef(const GameObject* o);

} // namespace sb
