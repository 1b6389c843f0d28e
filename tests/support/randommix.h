#pragma once
// Short inputs strung together from a few pieces that the code under test
// treats apart, so that a few thousand draws meet every pairing of them.
#include <cstddef>
#include <random>

namespace nimbora::testing {

template <typename Piece, std::size_t N> Piece randomMix(std::mt19937 &random, const Piece (&pieces)[N], int longest)
{
    std::uniform_int_distribution<int> length(0, longest);
    std::uniform_int_distribution<int> pick(0, int(N) - 1);
    Piece mix;
    for (int n = length(random); n > 0; --n)
        mix += pieces[pick(random)];
    return mix;
}

} // namespace nimbora::testing
