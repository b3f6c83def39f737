#pragma once
// The open and close animation of the ranking and the reset dialog: the dimming image fades between
// transparent and 30 % opacity while the content box scales between nothing and full size, both in
// 0.3 s; the panel is switched off when the closing scale has finished.
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/Image.h"
#include "ui/PanelTools.h"

namespace pellora {

class PanelAnimation {
public:
    static constexpr float kSeconds = 0.3f;
    static constexpr float kDimAlpha = 0.3f;

    static void Hide(Image& dim, Transform& box) {
        PanelTools::SetAlpha(dim, 0);
        box.SetLocalScale({0, 0, 0});
    }
    // Opening again while a close is still running takes over from it, so the close cannot switch
    // off the panel that was just opened.
    static void Open(Image& dim, Transform& box) {
        Tween::Kill(dim);
        Tween::Kill(box);
        PanelTools::FadeTo(dim, kDimAlpha, kSeconds);
        Tween::Scale(box, {1, 1, 1}, kSeconds);
    }
    static void Close(Image& dim, Transform& box, GameObject& panel) {
        PanelTools::FadeTo(dim, 0, kSeconds);
        Handle<GameObject> target(&panel);
        Tween::Scale(box, {0, 0, 0}, kSeconds).OnComplete([target] {
            if (GameObject* p = target.Get()) p->SetActive(false);
        });
    }
};

}  // namespace pellora
