#pragma once
// Which themed group list goes with the chosen platform theme.
#include <cstdint>

namespace pellora {

enum class PlatformGroupType : std::int32_t { Grass = 0, Winter = 1 };

}  // namespace pellora
