/*
 * Forwards to the shared InputState, which keeps the list of holders; a null tag is ignored on
 * Acquire.
 */
#include "platform/input/InputCapture.h"

#include "platform/input/InputState.h"

namespace pellora {

void InputCapture::Acquire(const void* holder) {
    if (holder) InputState::Get().AddCaptureHolder(holder);
}

void InputCapture::Release(const void* holder) {
    InputState::Get().RemoveCaptureHolder(holder);
}

bool InputCapture::active() {
    return InputState::Get().captured();
}

}  // namespace pellora
