/*
 * All draws advance one engine with a fixed starting seed, so runs repeat even without InitState,
 * provided the calls come in the same order.
 */
#include "platform/engine/Random.h"

namespace pellora {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine(0x5eed);
    return engine;
}

void Random::InitState(std::uint64_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxInclusive) {
    // The distribution requires min <= max. An empty or single-value range also consumes no draw.
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> dist(minInclusive, maxInclusive);
    return dist(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> dist(minInclusive, maxInclusive);
    return dist(Engine());
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace pellora
