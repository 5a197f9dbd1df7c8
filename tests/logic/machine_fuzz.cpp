// libFuzzer target: the input's first byte drives the simulated inputs, the rest is a
// listing with one line per '\n'.

#include "tests/logic/listing_runner.h"

#include <cstdio>
#include <cstdlib>

namespace {
constexpr int kMaxSteps = 2000;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    qeb::Lines lines(1);
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == '\n')
            lines.emplace_back();
        else
            lines.back().push_back(static_cast<char>(data[i]));
    }
    const std::string broken = qeb::simcheck::runListing(lines, data[0], kMaxSteps);
    if (!broken.empty()) {
        std::fprintf(stderr, "%s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
