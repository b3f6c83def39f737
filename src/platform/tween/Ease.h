#pragma once
// Easing curves for tweens: progress t in 0..1 to eased progress (0 at 0, 1 at 1).
namespace pellora {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack };

float EaseValue(Ease ease, float t);

}  // namespace pellora
