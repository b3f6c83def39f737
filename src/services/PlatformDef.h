#pragma once
// The login platform asked of the host SDK.
#include <cstdint>

namespace pellora {

enum class PlatformDef : std::int32_t { GP = 1, FB = 2, GUEST = 3, PT = 4 };

}  // namespace pellora
