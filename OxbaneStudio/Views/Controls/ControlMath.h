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

// What a key does to a slider, as Qt's own sliders take it: Right and Up one step more, Left and Down
// one less, PageUp and PageDown a page more or less, Home to the lowest value and End to the highest.
enum class SliderKey { none, less, more, pageLess, pageMore, lowest, highest };
SliderKey sliderKey(int key);
// Where `key` moves `value` in lower…upper by steps of `step`: a page is a tenth of the range, and
// never less than two steps (the studio's steps are coarser than Qt's hundredth).
double keyed(SliderKey key, double value, double step, double lower, double upper);

}  // namespace OxbaneStudio::ControlMath
