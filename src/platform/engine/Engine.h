#pragma once
// The running engine: scenes and survivors, the behaviour lists, the frame loop, routines,
// resources, systems and messages to named objects. One engine runs at a time (Engine::Current()).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <array>
#include <atomic>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/AssetsLocation.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Errors.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ProjectSettings.h"
#include "platform/engine/Resource.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Scene.h"

namespace pellora {

class Behaviour;
class GameObject;

class Engine {
public:
    struct Options {
        std::filesystem::path assetsDir = AssetsLocation::Folder();
        std::uint64_t seed = 0;
    };

    explicit Engine(Options options);
    Engine() : Engine(Options{}) {}
    ~Engine();
    Engine(const Engine&) = delete;

    // Inline: game code asks for the engine many times a frame.
    static Engine& Current() {
        if (!s_Current) ThrowNoEngine();
        return *s_Current;
    }
    static Engine* TryCurrent() { return s_Current; }

    // One frame of the loop, advancing game time by unscaledDelta seconds (times the time scale)
    // and real time by realDelta (by default the same; a window passes the unclamped wall time).
    void Step(double unscaledDelta, double realDelta = -1);
    bool inFrame() const { return m_InFrame; }

    // Scenes. Requests take effect after the current frame's late updates (at once outside a frame
    // only through LoadSceneNow). Survivors are kept.
    void RequestLoadScene(const std::string& name);
    void RequestLoadScene(int buildIndex);
    void LoadSceneNow(const std::string& name);
    bool HasPendingSceneLoad() const { return m_PendingScene.has_value(); }
    Scene& activeScene() { return *m_ActiveScene; }
    Scene& survivors() { return *m_Survivors; }
    std::vector<Scene*> LiveScenes() { return {m_ActiveScene.get(), m_Survivors.get()}; }
    int sceneLoadCount() const { return m_SceneLoads; }

    const ProjectSettings& settings() const { return m_Settings; }
    const std::filesystem::path& assetsDir() const { return m_Options.assetsDir; }
    RoutineScheduler& routines() { return m_Routines; }

    // Systems take part in the frame loop; see EngineSystem.h. Each type is looked up once (game
    // code asks for systems many times a frame) and again only after a system is added.
    template <typename T>
    T* GetSystem() const {
        static const std::size_t slot = NextSystemSlot();
        if (slot < m_SystemSlots.size() && m_SystemSlots[slot].known) [[likely]]
            return static_cast<T*>(m_SystemSlots[slot].system);
        return static_cast<T*>(FindSystem(slot, [](EngineSystem* s) -> void* { return dynamic_cast<T*>(s); }));
    }
    void AddSystem(std::unique_ptr<EngineSystem> system);
    // Systems that every engine gets, created in registration order.
    static bool RegisterSystemFactory(int order, std::function<std::unique_ptr<EngineSystem>()> factory);

    // Messages to a named scene object: calls the handler of that name on each of its behaviours
    // that declares one. Returns false (and logs) when no object or no handler took it.
    bool SendMessage(const std::string& objectName, const std::string& method, const std::string& argument);
    // The same from any thread; delivered at the start of the next frame.
    void PostMessage(const std::string& objectName, const std::string& method, const std::string& argument);

    void SetApplicationPause(bool paused);
    void SetApplicationFocus(bool focused);

    // Errors raised by game code in any phase (lifecycle calls, routine bodies and wait conditions,
    // contact and tween callbacks, message handlers) are logged and counted; the loop goes on.
    std::uint64_t errorCount() const { return m_ErrorCount; }
    // A damaged asset the game cannot run without (an AssetError): from then on no game code runs,
    // frames do nothing and the program ends with this message. Empty while all is well.
    const std::string& fatalError() const { return m_FatalError; }
    void Fail(const std::string& message);

    // Resource cache (see Resources.h).
    struct CachedResource {
        std::string name;
        std::type_index type;
        std::shared_ptr<Resource> resource;
    };
    std::vector<CachedResource>& resourceCache() { return m_ResourceCache; }
    size_t& resourceLoadCount() { return m_ResourceLoads; }

    // Used by scene objects.
    void OnAwoken(Behaviour* b);
    void OnRemoved(Behaviour* b);
    void QueueStart(Behaviour* b);
    void QueueDestroy(Object* object);
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Behaviour* component);
    void MakeSurvivor(GameObject* object);
    // Runs creation and enabling for a tree that was placed without them (a fresh copy).
    void ActivateTree(GameObject* root);
    void ReportError(const std::string& where, const std::exception& e);
    void ReportError(const std::string& where, const std::string& what);
    // Runs game code (or a system that calls it): whatever it throws is logged and counted.
    template <typename F>
    void Guarded(const char* where, F&& f) {
        if (!m_FatalError.empty()) return;
        try {
            f();
        } catch (const AssetError& e) {
            Fail(e.what());
        } catch (const std::exception& e) {
            ReportError(where, e);
        } catch (...) {
            ReportError(where, std::string("unknown error"));
        }
    }

private:
    std::string m_FatalError;
    inline static Engine* s_Current = nullptr;
    [[noreturn]] static void ThrowNoEngine();
    void RunPendingStarts();
    void ProcessDestroyQueue();
    void ProcessSceneLoad();
    void DoLoadScene(const std::string& name);
    void UnloadScene(Scene& scene);
    void DeliverPostedMessages();
    void CompactBehaviours();
    template <typename F>
    void RunPhase(int list, const char* where, F&& call);

    Options m_Options;
    ProjectSettings m_Settings;
    std::unique_ptr<Scene> m_ActiveScene;
    std::unique_ptr<Scene> m_Survivors;
    // Awoken behaviours in order of creation: all of them, and those with a fixed step, an update or
    // a late update of their own. Removal leaves a hole until the end of the frame.
    enum List { kAll, kFixed, kUpdate, kLate, kListCount };
    std::vector<Behaviour*> m_Lists[kListCount];
    size_t m_RemovedBehaviours = 0;
    std::vector<Handle<Behaviour>> m_PendingStarts;
    std::vector<std::shared_ptr<ObjectToken>> m_DestroyQueue;
    std::optional<std::string> m_PendingScene;
    std::vector<std::unique_ptr<EngineSystem>> m_Systems;
    // GetSystem's answers, by a number each system type gets on its first lookup.
    struct SystemSlot {
        void* system = nullptr;
        bool known = false;
    };
    static std::size_t NextSystemSlot();
    // The first system the cast accepts, kept in the slot.
    void* FindSystem(std::size_t slot, void* (*cast)(EngineSystem*)) const;
    mutable std::vector<SystemSlot> m_SystemSlots;
    RoutineScheduler m_Routines;
    std::vector<CachedResource> m_ResourceCache;
    size_t m_ResourceLoads = 0;
    std::mutex m_PostedMutex;
    std::vector<std::array<std::string, 3>> m_Posted;
    std::atomic<bool> m_HasPosted{false};  // m_Posted is not empty; written under m_PostedMutex
    double m_FixedAccumulator = 0;
    bool m_InFrame = false;
    int m_SceneLoads = 0;
    std::uint64_t m_ErrorCount = 0;
    Engine* m_Previous = nullptr;
};

}  // namespace pellora
