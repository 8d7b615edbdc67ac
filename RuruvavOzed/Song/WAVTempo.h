#pragma once

namespace RuruvavOzed {

// Tempo and meter carried by a file's `acid` chunk, so other audio software lays it on its grid.
struct WAVTempo {
    double bpm = 120;      // quarter notes per minute
    int numerator = 4;
    int denominator = 4;

    bool operator==(const WAVTempo&) const = default;
};

} // namespace RuruvavOzed
