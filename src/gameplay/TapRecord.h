#pragma once
// A tap the player controller accepted: when (the input-script clock of that frame) and which side.
namespace pellora {

struct TapRecord {
    double time;
    bool left;
};

}  // namespace pellora
