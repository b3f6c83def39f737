#pragma once
// Demo: the interface canvas. Its buttons change the banner text and log; an overlay shows the
// frame rate and a button that clears the click count.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/widgets/Text.h"

namespace pellora::demo {

class DemoCanvas : public Behaviour {
public:
    Handle<Text> banner;
    void Awake() override;
    template <typename D>
    static void Describe(D& d) {
        d.Field("banner", &DemoCanvas::banner);
    }

private:
    void OnStartClick();
    void OnShopClick();
    void OnGui();
    int m_Clicks = 0;
};

}  // namespace pellora::demo
