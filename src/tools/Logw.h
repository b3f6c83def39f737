#pragma once
// The on-screen developer overlay: the collected log text, a "Clear Log" button and a frame-rate
// readout. Logw::Log is also the services' trace call; it always writes to the platform log and
// collects the text once any overlay has been enabled.
//
// Secrets (the login token) are registered with AddSecret before anything that may contain them is
// logged; every occurrence is masked before the text reaches the platform log, the overlay or the
// history, so a trace of a whole host reply cannot leak it.
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/widgets/ImmediateGui.h"

namespace pellora {

class Logw : public Behaviour {
public:
    static void Log(const std::string& str);

    static void AddSecret(const std::string& secret);
    static void ClearSecrets();
    // Every line given to Log since start-up (masked), in order, whether or not an overlay collected it.
    static const std::vector<std::string>& History();

    // Shared by all overlays; set up on first use (rect takes the screen size at that moment).
    static std::string& logstr();
    static Rect& rect();
    static Rect& rect_btn();
    static Rect& rect_fps();
    static bool isEnable();
    // Back to the state before first use (tests).
    static void ResetStatics();

    float m_LastUpdateShowTime = 0;
    float m_UpdateShowDeltaTime = 0.01f;
    int m_FrameUpdate = 0;
    float m_FPS = 0;
    GUIStyle gUIStyle;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    // The readout's text, "FPS: " and the last sample.
    std::string FpsText() const;

private:
    void OnGui();
};

// Publishes the real time between the two latest frames.
class Timew : public Behaviour {
public:
    float lastTime = 0;
    static inline float DeltaTime = 0;

    void Update() override;
};

}  // namespace pellora
