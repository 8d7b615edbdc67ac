#pragma once
// The gallery page of one component, and the gallery's one number format.
#include <QString>

namespace VornDocKit {

class VornBlockPage {
public:
    // A whole number in plain digits ("16", "-3"; negative zero "0"); any other number as the shortest
    // decimal text that reads back the same, plainly from 0.0001 up ("0.08", "0.3333333333333333") and
    // with an exponent below ("1e-05", "2.5e-05"); NaN "nan". Outside the 64-bit integers, where a double
    // holds only whole numbers: "inf", "-inf", or the shortest digits with an exponent ("1e+19").
    static QString format(double value);
};

} // namespace VornDocKit
