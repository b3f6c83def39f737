#pragma once
// How each kind of declared field is read from a scene or template file and copied between
// components: numbers, booleans, strings, enums, vectors, colours, resources (by name), references
// to objects or components (by path), and lists of these.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Errors.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Resource.h"
#include "platform/engine/TypeName.h"

namespace pellora {

class GameObject;
class Behaviour;

using ObjectResolver = std::function<GameObject*(const std::string& path)>;

struct LoadContext {
    std::string file;   // the file being loaded, for messages
    std::string field;  // "Component.field" being loaded, for messages
    // Object and component references are resolved once every object of the file exists.
    std::vector<std::function<void(const ObjectResolver&)>> deferred;

    [[noreturn]] void Fail(const std::string& message) const {
        throw FormatError(file + ": " + (field.empty() ? "" : "field '" + field + "': ") + message);
    }
};

// Maps objects and components of a copied tree to their copies.
struct CopyContext {
    std::unordered_map<const Object*, Object*> remap;
};

// Implemented in the engine: finds a component of a given type on an object, by the registry.
Behaviour* FindComponentOfType(GameObject& object, const std::function<bool(Behaviour*)>& isType);
std::shared_ptr<Resource> LoadResourceForField(const std::string& name, std::type_index type);

template <typename F, typename = void>
struct FieldTraits;

template <typename F>
struct FieldTraits<F, std::enable_if_t<std::is_arithmetic_v<F> || std::is_enum_v<F>>> {
    static void Load(F& out, const nlohmann::json& j, LoadContext& ctx) {
        if constexpr (std::is_same_v<F, bool>) {
            if (!j.is_boolean()) ctx.Fail("expected true or false");
            out = j.get<bool>();
        } else {
            if (!j.is_number()) ctx.Fail("expected a number");
            if constexpr (std::is_enum_v<F>)
                out = static_cast<F>(j.get<std::underlying_type_t<F>>());
            else
                out = j.get<F>();
        }
    }
    static void Copy(F& dst, const F& src, const CopyContext&) { dst = src; }
};

template <>
struct FieldTraits<std::string> {
    static void Load(std::string& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_string()) ctx.Fail("expected a text");
        out = j.get<std::string>();
    }
    static void Copy(std::string& dst, const std::string& src, const CopyContext&) { dst = src; }
};

float JsonNumber(const nlohmann::json& j, LoadContext& ctx);

// Checks for fields whose values reach the physics engine or count things: a value outside them is
// refused with the file and the field when the file is read, before anything uses it (Box2D
// asserts on sizes and positions far outside what a game world holds).
struct WithinMagnitude {
    float limit;  // every coordinate finite and at most this far from 0
    void operator()(float v, const LoadContext& ctx) const;
    void operator()(const Vector2& v, const LoadContext& ctx) const;
    void operator()(const Vector3& v, const LoadContext& ctx) const;
};
struct WholeNumberRange {
    long long min, max;
    void operator()(long long v, const LoadContext& ctx) const;
};
// Sizes of physical shapes and distances between them, in metres; positions of objects (pixels on
// a canvas, metres in the world).
inline constexpr float kMaxPhysicalSize = 1000;
inline constexpr float kMaxPosition = 1e6f;

template <>
struct FieldTraits<Vector2> {
    static void Load(Vector2& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array() || j.size() != 2) ctx.Fail("expected [x, y]");
        out = {JsonNumber(j[0], ctx), JsonNumber(j[1], ctx)};
    }
    static void Copy(Vector2& dst, const Vector2& src, const CopyContext&) { dst = src; }
};

template <>
struct FieldTraits<Vector3> {
    static void Load(Vector3& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array() || j.size() < 2 || j.size() > 3) ctx.Fail("expected [x, y] or [x, y, z]");
        out = {JsonNumber(j[0], ctx), JsonNumber(j[1], ctx), j.size() == 3 ? JsonNumber(j[2], ctx) : 0.0f};
    }
    static void Copy(Vector3& dst, const Vector3& src, const CopyContext&) { dst = src; }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
Color ParseColor(const nlohmann::json& j, LoadContext& ctx);

template <>
struct FieldTraits<Color> {
    static void Load(Color& out, const nlohmann::json& j, LoadContext& ctx) { out = ParseColor(j, ctx); }
    static void Copy(Color& dst, const Color& src, const CopyContext&) { dst = src; }
};

// A resource by name; null leaves it empty. A name that does not resolve is a load error.
template <typename R>
struct FieldTraits<std::shared_ptr<R>, std::enable_if_t<std::is_base_of_v<Resource, R>>> {
    static void Load(std::shared_ptr<R>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        if (!j.is_string()) ctx.Fail("expected a resource name");
        auto res = std::dynamic_pointer_cast<R>(LoadResourceForField(j.get<std::string>(), typeid(R)));
        if (!res) ctx.Fail("no resource '" + j.get<std::string>() + "'");
        out = std::move(res);
    }
    static void Copy(std::shared_ptr<R>& dst, const std::shared_ptr<R>& src, const CopyContext&) { dst = src; }
};

// A reference to an object or a component (the first of its type on the object at the path).
template <typename T>
struct FieldTraits<Handle<T>> {
    static void Load(Handle<T>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out.Reset();
            return;
        }
        if (!j.is_string()) ctx.Fail("expected an object path");
        std::string path = j.get<std::string>();
        std::string file = ctx.file, field = ctx.field;
        Handle<T>* target = &out;
        ctx.deferred.push_back([target, path, file, field](const ObjectResolver& resolve) {
            LoadContext where{file, field, {}};
            GameObject* object = resolve(path);
            if (!object) where.Fail("no object at path '" + path + "'");
            if constexpr (std::is_same_v<T, GameObject>) {
                *target = Handle<T>(object);
            } else {
                Behaviour* c = FindComponentOfType(*object, [](Behaviour* b) { return dynamic_cast<T*>(b) != nullptr; });
                if (!c) where.Fail("the object at '" + path + "' has no " + typeid(T).name());
                *target = Handle<T>(dynamic_cast<T*>(c));
            }
        });
    }
    static void Copy(Handle<T>& dst, const Handle<T>& src, const CopyContext& ctx) {
        auto it = ctx.remap.find(src.ObjectPtr());
        if (it == ctx.remap.end()) {
            dst = src;
        } else {
            dst = Handle<T>(static_cast<T*>(it->second));
        }
    }
};

template <typename E>
struct FieldTraits<std::vector<E>> {
    static void Load(std::vector<E>& out, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected a list");
        // Sized first: deferred references keep pointers to the elements.
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldTraits<E>::Load(out[i], j[i], ctx);
    }
    static void Copy(std::vector<E>& dst, const std::vector<E>& src, const CopyContext& ctx) {
        dst.clear();
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) FieldTraits<E>::Copy(dst[i], src[i], ctx);
    }
};

}  // namespace pellora
