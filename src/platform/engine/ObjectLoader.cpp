/*
 * Builds scenes and templates from JSON files. Both loaders parse the file, let a TreeReader
 * create the objects depth-first in the target scene, and only then resolve the references that
 * field loaders queued in the LoadContext. An object entry may name a template, whose tree is
 * copied in and then changed by the entry's other keys. Values are written straight into the
 * objects' members, so loading runs no activation. A failure throws, and the half-built scene or
 * template is freed with its local owner.
 */
#include "platform/engine/ObjectLoader.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectCopier.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TextEscape.h"
#include "platform/engine/Template.h"

namespace pellora {

namespace {
using nlohmann::json;

json ReadJsonFile(const std::filesystem::path& file, const std::string& display) {
    std::ifstream in(file);
    if (!in) throw IOError(display + ": cannot open " + file.string());
    try {
        return json::parse(in);
    } catch (const json::exception& e) {
        throw FormatError(display + ": " + e.what());
    }
}

// Load errors quote names, keys and paths from the file: rethrown with control characters escaped,
// as the same kind of error.
template <typename Load>
auto EscapingErrors(Load&& load) {
    // The result of load passes through untouched, and exception types not listed here leave
    // unchanged. Rethrowing the same type keeps callers that catch by type working.
    try {
        return load();
    } catch (const FormatError& e) {
        throw FormatError(TextEscape::Controls(e.what()));
    } catch (const IOError& e) {
        throw IOError(TextEscape::Controls(e.what()));
    } catch (const ArgumentNullError& e) {
        throw ArgumentNullError(TextEscape::Controls(e.what()), e.ParamName());
    } catch (const ArgumentError& e) {
        throw ArgumentError(TextEscape::Controls(e.what()), e.ParamName());
    }
}

}  // namespace

namespace {
// Templates whose files are being read, outermost first: one that includes itself, directly or
// through others, would be read without end.
using TemplatesBeingRead = std::vector<std::string>;
TemplatesBeingRead& Reading() {
    // One list per thread, so loads on different threads do not take each other's templates for a
    // cycle.
    thread_local TemplatesBeingRead reading;
    return reading;
}
// Keeps a name on the list for exactly as long as its scope, also when a load throws; a name left
// behind would make the next load of that template look like a cycle. A copy would pop twice,
// hence no copying.
class ReadingTemplate {
public:
    explicit ReadingTemplate(const std::string& name) { Reading().push_back(name); }
    ~ReadingTemplate() { Reading().pop_back(); }
    ReadingTemplate(const ReadingTemplate&) = delete;
    ReadingTemplate& operator=(const ReadingTemplate&) = delete;
};
}  // namespace

class ObjectLoader::TreeReader {
public:
    // Our scenes nest five levels; each level is a frame of this reader and of every tree walk.
    static constexpr int kMaxDepth = 64;
    // Needed beside kMaxDepth because each template file is read by its own TreeReader, which
    // counts depth from 1 again. With 16 templates being read, a 17th is refused.
    static constexpr std::size_t kMaxTemplateDepth = 16;

    TreeReader(const ProjectSettings& settings, LoadContext& ctx) : m_Settings(settings), m_Ctx(ctx) {}

    // Creates one object and, by recursion, its children. The object joins the scene before its
    // keys are checked, so after a throw the scene holds a partial tree and must be discarded. The
    // root is depth 1, so an object at depth 65 fails.
    GameObject* Read(const json& j, Scene& scene, Transform* parent, int depth = 1) {
        if (!j.is_object()) Fail("an object entry must be a JSON object");
        if (depth > kMaxDepth) Fail("objects are nested over " + std::to_string(kMaxDepth) + " levels");
        GameObject* go;
        if (j.contains("template")) {
            if (!j["template"].is_string()) Fail("'template' must be a resource name");
            std::string name = j["template"];
            // Both checks must come before the load, which may read another template file. If A
            // includes B and B includes A, the list is A, B when A is asked for again, and the
            // message adds that it came through B; a template naming itself directly gets no such
            // addition.
            TemplatesBeingRead& reading = Reading();
            if (std::find(reading.begin(), reading.end(), name) != reading.end())
                Fail("template '" + name + "' includes itself" +
                     (reading.back() == name ? "" : " (through '" + reading.back() + "')"));
            if (reading.size() >= kMaxTemplateDepth)
                Fail("templates are nested over " + std::to_string(kMaxTemplateDepth) + " levels");
            auto t = std::dynamic_pointer_cast<Template>(Resources::LoadOrThrow(name, typeid(Template)));
            if (!t) Fail("no template '" + name + "'");
            // A copy, so the keys below change this instance and not the shared template; keys
            // that are absent keep the template's values.
            go = ObjectCopier::CopyTree(t->root(), scene, parent);
        } else {
            go = ObjectCopier::NewObject(scene, "GameObject", parent);
        }
        // A misspelt key fails the load instead of being silently ignored.
        static const std::set<std::string> kKeys = {"name", "tag",      "layer",      "active",  "position",
                                                   "scale", "rotation", "components", "children", "template"};
        for (const auto& [key, value] : j.items())
            if (!kKeys.count(key)) Fail("object '" + j.value("name", std::string("?")) + "': unknown key '" + key + "'");

        if (j.contains("name")) go->SetName(String(j["name"], "name"));
        if (j.contains("tag")) {
            std::string tag = String(j["tag"], "tag");
            if (!m_Settings.HasTag(tag)) Fail("object '" + go->name() + "': unknown tag '" + tag + "'");
            go->m_Tag = tag;
        }
        if (j.contains("layer")) {
            std::string layer = String(j["layer"], "layer");
            int index = m_Settings.LayerIndex(layer);
            if (index < 0) Fail("object '" + go->name() + "': unknown layer '" + layer + "'");
            go->m_Layer = index;
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) Fail("object '" + go->name() + "': 'active' must be true or false");
            // Set directly rather than through SetActive, so no enable or disable phase runs on a
            // tree that is still being built.
            go->m_ActiveSelf = j["active"].get<bool>();
        }
        Transform& t = go->transform();
        // Names the value being read while the helpers below hold the context; cleared after
        // rotation so that later failures are not tied to it.
        m_Ctx.field = go->name() + ".position";
        if (j.contains("position")) {
            Vector3 v;
            FieldTraits<Vector3>::Load(v, j["position"], m_Ctx);
            WithinMagnitude{kMaxPosition}(v, m_Ctx);
            t.m_LocalPosition = v;
        }
        m_Ctx.field = go->name() + ".scale";
        if (j.contains("scale")) {
            // A single number scales every axis: 2 gives (2, 2, 2). A value with two entries gets
            // z = 1, so [2, 3] gives (2, 3, 1). The magnitude limit is checked on the final
            // vector, before it is stored.
            Vector3 v{1, 1, 1};
            if (j["scale"].is_number()) {
                float s = j["scale"].get<float>();
                v = {s, s, s};
            } else {
                FieldTraits<Vector3>::Load(v, j["scale"], m_Ctx);
                if (j["scale"].size() == 2) v.z = 1;
            }
            WithinMagnitude{kMaxPhysicalSize}(v, m_Ctx);
            t.m_LocalScale = v;
        }
        m_Ctx.field = go->name() + ".rotation";
        if (j.contains("rotation")) {
            t.m_LocalRotation = JsonNumber(j["rotation"], m_Ctx);
            WithinMagnitude{kMaxPosition}(t.m_LocalRotation, m_Ctx);
        }
        // Comes after the three local values, which were written without going through the
        // transform's setters.
        t.Invalidate();
        m_Ctx.field.clear();

        if (j.contains("components")) {
            if (!j["components"].is_array()) Fail("object '" + go->name() + "': 'components' must be a list");
            for (const auto& cj : j["components"]) ReadComponent(cj, *go, j.contains("template"));
        }
        if (j.contains("children")) {
            if (!j["children"].is_array()) Fail("object '" + go->name() + "': 'children' must be a list");
            // Each entry makes a new object, so on a template copy these join the children that
            // came with the template and do not override them.
            for (const auto& child : j["children"]) Read(child, scene, &go->transform(), depth + 1);
        }
        return go;
    }

private:
    // Without a template each entry adds a component, even of a type already there. On a template
    // copy the type must match exactly, not through a base class; if several components match, the
    // last one is changed, and a repeated entry sets the same component again.
    void ReadComponent(const json& cj, GameObject& go, bool mayOverride) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
            Fail("object '" + go.name() + "': each component needs a \"type\"");
        std::string type = cj["type"];
        const ComponentInfo* info = ComponentRegistry::Instance().Find(type);
        if (!info) Fail("object '" + go.name() + "': unknown component type '" + type + "'");
        Behaviour* component = nullptr;
        if (mayOverride)  // on a template copy, an entry of an existing type sets that component's fields
            for (const auto& c : go.m_Components)
                if (Behaviour* existing = c.get(); std::type_index(typeid(*existing)) == info->type) component = existing;
        if (!component) {
            auto created = info->create();
            component = created.get();
            // The owner is set before any field is loaded. The raw pointer stays valid after the
            // move, as only the unique_ptr changes hands.
            created->SetOwner(&go);
            go.m_Components.push_back(std::move(created));
        }
        // nlohmann's json keeps object keys sorted, so fields load in name order, not in the order
        // written in the file.
        for (const auto& [key, value] : cj.items()) {
            if (key == "type") continue;
            // Handled before the field lookup, so a registered field called "enabled" would not be
            // reached from a file.
            if (key == "enabled") {
                if (!value.is_boolean()) Fail(type + ".enabled must be true or false");
                component->m_Enabled = value.get<bool>();
                continue;
            }
            const FieldInfo* field = info->FindField(key);
            if (!field) Fail("object '" + go.name() + "': " + type + " has no field '" + key + "'");
            m_Ctx.field = type + "." + key;
            field->load(*component, value, m_Ctx);
            m_Ctx.field.clear();
        }
    }

    std::string String(const json& v, const char* what) {
        if (!v.is_string()) Fail(std::string("'") + what + "' must be a text");
        return v.get<std::string>();
    }
    // Callers rely on this not returning: ReadComponent, for one, uses info right after its null
    // check. LoadContext::Fail therefore has to throw.
    [[noreturn]] void Fail(const std::string& message) {
        m_Ctx.field.clear();
        m_Ctx.Fail(message);
    }

    const ProjectSettings& m_Settings;
    LoadContext& m_Ctx;
};

namespace {
// Runs after the whole tree exists, so a reference may point to an object that appears later in
// the file. A deferred call must not queue another, as that would change the list being walked.
void ResolveReferences(LoadContext& ctx, const ObjectResolver& resolve) {
    for (auto& d : ctx.deferred) d(resolve);
    ctx.deferred.clear();
}
}  // namespace

std::filesystem::path ObjectLoader::SceneFile(const std::filesystem::path& assetsDir, const std::string& name) {
    return assetsDir / "Scenes" / (name + ".scene.json");
}

std::unique_ptr<Scene> ObjectLoader::LoadSceneFile(const std::filesystem::path& assetsDir, const std::string& name,
                                                   int buildIndex, const ProjectSettings& settings) {
    return EscapingErrors([&]() -> std::unique_ptr<Scene> {
        std::string display = "Scenes/" + name + ".scene.json";
        json j = ReadJsonFile(SceneFile(assetsDir, name), display);
        LoadContext ctx{display, {}, {}};
        if (!j.is_object()) ctx.Fail("a scene file must be a JSON object");
        for (const auto& [key, value] : j.items())
            if (key != "objects" && key != "settings") ctx.Fail("unknown key '" + key + "'");
        // Made only after the top-level keys have been checked, and held by unique_ptr so a
        // failure below frees it.
        auto scene = std::make_unique<Scene>(name, buildIndex, false);
        if (j.contains("settings")) scene->SetSettings(j["settings"]);
        TreeReader reader(settings, ctx);
        if (j.contains("objects")) {
            if (!j["objects"].is_array()) ctx.Fail("'objects' must be a list");
            for (const auto& o : j["objects"]) reader.Read(o, *scene, nullptr);
        }
        ResolveReferences(ctx, [&](const std::string& path) { return scene->FindPath(path); });
        return scene;
    });
}

std::shared_ptr<Template> ObjectLoader::LoadTemplateFile(const std::filesystem::path& file, const std::string& name,
                                                         const ProjectSettings& settings) {
    return EscapingErrors([&]() -> std::shared_ptr<Template> {
        std::string display = "Resources/" + name + ".template.json";
        // Registered before the file is read, so an entry inside it that names this template is
        // caught.
        const ReadingTemplate reading(name);
        json j = ReadJsonFile(file, display);
        LoadContext ctx{display, {}, {}};
        auto t = std::make_shared<Template>();
        TreeReader reader(settings, ctx);
        // The top level of a template file is itself one object entry, so a template has exactly
        // one root, where a scene file lists several.
        GameObject* root = reader.Read(j, t->storage(), nullptr);
        t->SetRoot(root);
        // Paths are looked up from the template's root, not through a scene: an empty path or "."
        // is the root itself, and a path that is not found gives null to the deferred call.
        ResolveReferences(ctx, [root](const std::string& path) -> GameObject* {
            if (path.empty() || path == ".") return root;
            Transform* found = root->transform().Find(path);
            return found ? &found->gameObject() : nullptr;
        });
        return t;
    });
}

}  // namespace pellora
