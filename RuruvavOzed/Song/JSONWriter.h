#pragma once
// Writes JSON documents in the byte form the studio's files use: pretty printed with two-space
// indentation and `"key" : value` pairs, keys sorted, numbers in their shortest form that reads back
// to the same value (120 rather than 120.0), slashes escaped. Files written by earlier versions of
// the studio look exactly like this, so a save of an unchanged song reproduces the file byte for byte.

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace RuruvavOzed {

class JSONWriter {
public:
    // A value the format cannot hold (a number that is not finite). `what()` names where it sits,
    // for example "tracks[2].room".
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Pretty-printed, keys in ascending order of their bytes. Throws `Error` for a non-finite number.
    // Numbers inside an object under the key "values" are 32-bit floats in the records that hold
    // them (a board slot's parameter values), so they are written in the shortest form of the float.
    static std::string pretty(const nlohmann::json& value);
    // The same with "/" written as it stands, for documents that hold paths (the capture folders').
    static std::string prettyPlainSlashes(const nlohmann::json& value);

    // Shortest decimal text of a 64-bit float that reads back to the same value; whole numbers
    // have no fraction ("120"), very large or small magnitudes use an exponent ("1e-05").
    static std::string number(double value);
    // The same for a 32-bit float ("0.1" for 0.1f rather than the text of its widened double).
    static std::string number(float value);
};

} // namespace RuruvavOzed
