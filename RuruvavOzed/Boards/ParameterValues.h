#pragma once

#include <map>
#include <string>

namespace RuruvavOzed {

// An effect's parameter values: the decimal text of a parameter address to its value.
using ParameterValues = std::map<std::string, float>;

} // namespace RuruvavOzed
