#pragma once
// The arithmetic every continuous control shares. A range whose lower bound is not below its upper
// bound, or a value that is not a number, never produces a NaN: such values sit at the lower end.
namespace OxbaneStudio::ControlMath {

bool validRange(double lower, double upper);
// `value` clamped into lower…upper; the lower bound for NaN or an invalid range.
double clampInto(double value, double lower, double upper);
// Where `value` lies in the range, 0…1; 0 for NaN or an invalid range.
double fraction(double value, double lower, double upper);
// Rounded to two decimals, halves away from zero.
double roundToHundredths(double value);

}  // namespace OxbaneStudio::ControlMath
