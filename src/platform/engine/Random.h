#pragma once
// The one shared random generator. Integer draws include both ends; seeded runs repeat exactly.
#include <cstdint>
#include <random>

namespace pellora {

class Random {
public:
    static void InitState(std::uint64_t seed);
    // Uniform integer in [minInclusive, maxInclusive]; returns minInclusive when max < min.
    static int Range(int minInclusive, int maxInclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    static float Value();

private:
    static std::mt19937_64& Engine();
};

}  // namespace pellora
