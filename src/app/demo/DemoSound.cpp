/*
 * A coroutine started with the component waits, plays the clip and either ends or repeats,
 * counting plays in a static total.
 */
#include "app/demo/DemoSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"

namespace pellora::demo {

void DemoSound::Start() {
    StartCoroutine(PlayLater());
}

Routine DemoSound::PlayLater() {
    co_await WaitForSeconds(delay);
    for (;;) {
        // The source is looked up on each round; without a source or clip that round passes
        // silently and is not counted.
        if (auto* source = gameObject().GetComponent<AudioSource>(); source && clip) {
            source->PlayOneShot(clip);
            ++plays;
            Debug::Log("demo: playing " + clip->name() + " (" + std::to_string(clip->length()) + " s" +
                       (AudioSystem::Current().silent() ? ", silent" : "") + ")");
        }
        // Ending here also keeps the loop from spinning without a wait.
        if (interval <= 0) co_return;
        co_await WaitForSeconds(interval);
    }
}

PELLORA_REGISTER_COMPONENT_AS(DemoSound, "DemoSound")

}  // namespace pellora::demo
