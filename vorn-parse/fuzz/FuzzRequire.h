#pragma once
// The fuzz targets' check: a broken invariant names itself and aborts, which libFuzzer reports.
#include <cstdio>
#include <cstdlib>

namespace vorn_fuzz {

inline void require(bool condition, const char* what)
{
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

} // namespace vorn_fuzz
