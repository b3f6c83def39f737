#pragma once
// One element the path generator placed: what it is and where, for the report and the autoplay bot.
#include <string>

namespace pellora {

struct PathElement {
    // "normal", "common", "grass", "winter", "spikeLeft", "spikeRight" or "diamond".
    std::string kind;
    float x = 0, y = 0;
    bool branch = false;  // a platform of a spike's fake side branch
};

}  // namespace pellora
