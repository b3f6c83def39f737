/*
 * Plays the button sound and follows the music switch, both on events from EventCenter, using the
 * source and asset table fetched in Awake.
 */
#include "audio/ClickAudio.h"

#include "core/CallBack.h"
#include "core/EventCenter.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"

namespace pellora {

PELLORA_REGISTER_COMPONENT(ClickAudio)

void ClickAudio::Awake() {
    // Both handlers use this source without a null check, so the object must carry an AudioSource.
    m_AudioSource = gameObject().GetComponent<AudioSource>();
    vars = ManagerVars::GetManagerVars();
    EventCenter::AddListener(EventDefine::PlayClikAudio, CallBack<>(this, &ClickAudio::PlayAudio));
    EventCenter::AddListener(EventDefine::IsMusicOn, CallBack<bool>(this, &ClickAudio::IsMusicOn));
}

// Each removal names the same event, object and method as its registration in Awake; keep the
// pairs in step.
void ClickAudio::OnDestroy() {
    EventCenter::RemoveListener(EventDefine::PlayClikAudio, CallBack<>(this, &ClickAudio::PlayAudio));
    EventCenter::RemoveListener(EventDefine::IsMusicOn, CallBack<bool>(this, &ClickAudio::IsMusicOn));
}

void ClickAudio::PlayAudio() {
    // Counts requests, so a muted click is counted too.
    ++s_Requests;
    m_AudioSource->PlayOneShot(vars->buttonClip);
}

void ClickAudio::IsMusicOn(bool value) {
    m_AudioSource->SetMute(!value);
}

}  // namespace pellora
