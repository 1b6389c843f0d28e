#pragma once
// Deterministic pixel noise, so regenerating gives identical files.
#include <cstdint>

namespace nimbora::art {

inline double hashNoise(int x, int y, uint32_t seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffu) / 32767.5 - 1.0; // -1 .. 1
}

} // namespace nimbora::art
