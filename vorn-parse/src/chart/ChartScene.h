#pragma once
// Charts laid out on a fixed 680 × 380 canvas: axes, bars, lines, slices, radar webs and legends,
// all decided here so that the renderer only draws the shapes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorn-parse/src/blocks/data/DataBlocks.h"
#include "vorn-parse/src/diagram_scene/Scene.h"

namespace vorn_parse::chart {

inline constexpr double kWidth = 680;
inline constexpr double kHeight = 380;

// The scene of one chart. Always 680 × 380; a dataset with nothing to plot gives the title alone.
// Values that are not finite count as 0, and no coordinate of the scene is ever non-finite.
diagram_scene::NativeDiagramScene build_scene(ChartType type, const ChartData& data,
                                              const std::optional<std::string>& title);

// Tick and value texts: two decimals, trailing zeros and point dropped; "0" for what is not finite.
std::string fnum(double value);

// A number written in a cell: spaces, "$", "%", "," and "_" are dropped and the rest is read as a
// decimal number ("inf" and "nan" included); what does not read is 0.
double decorated_number(std::string_view text);

// A number written in a label: spaces, "$", "%", "," and "_" are dropped; what does not read
// (or reads as infinity or NaN) is 0.
double num(std::string_view text);

// Slice sweeps in degrees, adding up to 360 (an even split when the values total nothing).
std::vector<double> slice_angles(const std::vector<double>& values);

} // namespace vorn_parse::chart
