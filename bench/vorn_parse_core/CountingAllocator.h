#pragma once
// The benchmark binary's operator new and delete count the bytes the C++ heap holds while a count
// is running, so a benchmark can report the peak memory of one parse (the input not included).
#include <cstddef>

namespace vorn_bench {

class PeakCount {
public:
    PeakCount();  // starts counting from zero
    ~PeakCount(); // stops
    std::size_t peak() const;
};

} // namespace vorn_bench
