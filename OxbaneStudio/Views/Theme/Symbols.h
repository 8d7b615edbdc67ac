#pragma once
// The studio draws its symbols from the shared map of the view kit, under the name its screens use.
#include "Platform/ViewKit/Symbols.h"

namespace OxbaneStudio {
namespace Symbols = Platform::ViewKit::Symbols;
}  // namespace OxbaneStudio
