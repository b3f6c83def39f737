#pragma once
// A short banner: slides in from below and fades in, stays one second, slides on up and fades out.
// Always active; invisible while transparent. A second hint restarts the first.
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace pellora {

class Hint : public Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;

    // Whether the banner can be seen (its background is not fully transparent).
    bool IsShowing() const;

private:
    void Show(std::string text);
    Routine Dealy();

    Handle<Image> img_Bg;
    Handle<Text> txt_Hint;
    RoutineHandle m_Dealy;
};

}  // namespace pellora
