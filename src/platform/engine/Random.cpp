#include "platform/engine/Random.h"

namespace pellora {

// The draws are worked out here rather than by the standard library's distributions, whose
// algorithms differ between libraries (GCC's and LLVM's give other numbers from the same engine):
// a seed must give the same run on every build. The arithmetic is that of GCC's library, which
// the kept reports were made with.

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine(0x5eed);
    return engine;
}

void Random::InitState(std::uint64_t seed) {
    Engine().seed(seed);
}

int Random::Range(int minInclusive, int maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // Lemire's multiply-and-shift with rejection, on the 64-bit engine's whole output.
    const std::uint64_t range =
        static_cast<std::uint64_t>(maxInclusive) - static_cast<std::uint64_t>(minInclusive) + 1;
    unsigned __int128 product = static_cast<unsigned __int128>(Engine()()) * range;
    auto low = static_cast<std::uint64_t>(product);
    if (low < range) {
        const std::uint64_t threshold = (0 - range) % range;
        while (low < threshold) {
            product = static_cast<unsigned __int128>(Engine()()) * range;
            low = static_cast<std::uint64_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::uint64_t>(product >> 64) +
                            static_cast<std::uint64_t>(minInclusive));
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // One engine draw scaled to [0, 1) in float (2^64 is exact), kept below 1 where rounding
    // reaches it, then stretched over the range.
    float unit = static_cast<float>(Engine()()) / 18446744073709551616.0f;
    if (unit >= 1.0f) unit = 0.99999994f;
    const float scaled = unit * (maxInclusive - minInclusive);
    return scaled + minInclusive;
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}

}  // namespace pellora
