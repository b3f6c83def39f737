#pragma once
// Small helpers the panels share: showing and hiding objects, the icon image on a button's first
// child, opacity changes that keep the colour, and the decimal texts the labels show.
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/Image.h"

namespace pellora {

class PanelTools {
public:
    static void SetVisible(Component& c, bool visible) { c.gameObject().SetActive(visible); }

    // The image on child 0 of a button: where an icon is drawn. A missing child raises the index
    // error, a child without an image the null-reference error.
    static Image& ChildIcon(const Button& button) {
        Image* image = button.transform().GetChild(0).gameObject().GetComponent<Image>();
        if (!image) throw NullReferenceError("the first child of " + button.name() + " has no image");
        return *image;
    }

    static void SetAlpha(Graphic& g, float a) { g.color.a = a; }

    // Only the opacity moves: red, green and blue stay as they are when the fade starts.
    static Tweener FadeTo(Graphic& g, float alpha, float duration) {
        Graphic* target = &g;
        return Tween::Fade(
            target, [target] { return target->color.a; }, [target](float a) { target->color.a = a; }, alpha,
            duration);
    }
};

}  // namespace pellora
