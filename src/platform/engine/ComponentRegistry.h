#pragma once
// Every component type declares once the fields that scene and template files may set, and the
// messages it answers. The registry creates components by name, loads their fields from JSON and
// copies them for template copies.
//
//   class Spinner : public Behaviour {
//   public:
//       float speed = 1;
//       Handle<GameObject> target;
//       template <typename D> static void Describe(D& d) {
//           d.Field("speed", &Spinner::speed);
//           d.Field("target", &Spinner::target);
//           d.Message("OnHostMessage", &Spinner::OnHostMessage);
//       }
//   };
//   PELLORA_REGISTER_COMPONENT(Spinner)   // in the .cpp
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/FieldTraits.h"

namespace pellora {

struct FieldInfo {
    std::string name;
    std::function<void(Behaviour&, const nlohmann::json&, LoadContext&)> load;
    std::function<void(Behaviour& dst, const Behaviour& src, const CopyContext&)> copy;
};

using MessageHandler = std::function<void(Behaviour&, const std::string&)>;

struct ComponentInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Behaviour>()> create;
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, MessageHandler> messages;

    const FieldInfo* FindField(const std::string& field) const;
};

template <typename T>
class ComponentDescriptor {
public:
    explicit ComponentDescriptor(ComponentInfo& info) : m_Info(info) {}

    // A field of T or of one of its bases.
    template <typename F, typename C>
        requires std::is_base_of_v<C, T>
    void Field(const std::string& name, F C::*member) {
        FieldInfo f;
        f.name = name;
        f.load = [member](Behaviour& b, const nlohmann::json& j, LoadContext& ctx) {
            FieldTraits<F>::Load(static_cast<T&>(b).*member, j, ctx);
        };
        f.copy = [member](Behaviour& dst, const Behaviour& src, const CopyContext& ctx) {
            FieldTraits<F>::Copy(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, ctx);
        };
        for (auto& existing : m_Info.fields)
            if (existing.name == name) {
                existing = std::move(f);
                return;
            }
        m_Info.fields.push_back(std::move(f));
    }

    // A field whose value must pass `check` (a callable taking the value and the load context, which
    // fails the load when the value is out of range), as in WithinMagnitude.
    template <typename F, typename C, typename Check>
    requires std::is_base_of_v<C, T>
    void Field(const std::string& name, F C::*member, Check check) {
        Field(name, member);
        for (auto& f : m_Info.fields)
            if (f.name == name)
                f.load = [member, check](Behaviour& b, const nlohmann::json& j, LoadContext& ctx) {
                    F& value = static_cast<T&>(b).*member;
                    FieldTraits<F>::Load(value, j, ctx);
                    check(value, ctx);
                };
    }

    // A message handler: a method taking one string, reached by name (how the host answers).
    template <typename C, typename Arg>
        requires std::is_base_of_v<C, T>
    void Message(const std::string& name, void (C::*method)(Arg)) {
        m_Info.messages[name] = [method](Behaviour& b, const std::string& arg) { (static_cast<T&>(b).*method)(arg); };
    }

private:
    ComponentInfo& m_Info;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    template <typename T>
    static bool Register(const std::string& name) {
        ComponentInfo info;
        info.name = name;
        info.type = typeid(T);
        info.create = [] { return Behaviour::Make<T>(); };
        ComponentDescriptor<T> d(info);
        if constexpr (requires { T::Describe(d); }) T::Describe(d);
        Instance().Add(std::move(info));
        return true;
    }

    void Add(ComponentInfo info);
    const ComponentInfo* Find(const std::string& name) const;
    const ComponentInfo* Find(std::type_index type) const;
    const ComponentInfo* FindFor(const Behaviour& component) const { return Find(typeid(component)); }

private:
    std::vector<std::unique_ptr<ComponentInfo>> m_Infos;
    std::unordered_map<std::string, ComponentInfo*> m_ByName;
    std::unordered_map<std::type_index, ComponentInfo*> m_ByType;
};

}  // namespace pellora

#define PELLORA_CONCAT_INNER(a, b) a##b
#define PELLORA_CONCAT(a, b) PELLORA_CONCAT_INNER(a, b)
// Registers a component type under its name (the name scene files use).
#define PELLORA_REGISTER_COMPONENT_AS(T, name) \
    static const bool PELLORA_CONCAT(pellora_component_registered_, __COUNTER__) = \
        ::pellora::ComponentRegistry::Register<T>(name);
#define PELLORA_REGISTER_COMPONENT(T) PELLORA_REGISTER_COMPONENT_AS(T, #T)
