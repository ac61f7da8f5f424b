#ifndef TUNINGS_FUZZ_RANDOMMUTATIONDRIVER_H
#define TUNINGS_FUZZ_RANDOMMUTATIONDRIVER_H

// The stand-in for libFuzzer when the compiler has none: mutates built-in
// seeds at random (replace, erase, insert from an alphabet) and hands each
// result to LLVMFuzzerTestOneInput. Arguments: [rounds] [random seed].

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

inline int runRandomMutations(int argc, char** argv, const std::vector<std::string>& seeds, const std::string& alphabet)
{
    const long rounds = argc > 1 ? std::atol(argv[1]) : 20000;
    std::mt19937 random(argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : 1u);
    for (long round = 0; round < rounds; ++round) {
        std::string input = seeds[random() % seeds.size()];
        const int edits = 1 + static_cast<int>(random() % 8);
        for (int e = 0; e < edits && !input.empty(); ++e) {
            const std::size_t at = random() % input.size();
            switch (random() % 3) {
            case 0: input[at] = alphabet[random() % alphabet.size()]; break;
            case 1: input.erase(at, 1 + random() % 4); break;
            default: input.insert(at, 1, alphabet[random() % alphabet.size()]);
            }
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
    return 0;
}

#endif
