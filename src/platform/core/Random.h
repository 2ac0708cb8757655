// Seeded random numbers, so scripted runs repeat exactly.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 12345) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }
    // Uniform in [lo, hi] for integers, [lo, hi) for floats.
    int range(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }
    float range(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(gen_); }

private:
    std::mt19937_64 gen_;
};

}  // namespace engine
