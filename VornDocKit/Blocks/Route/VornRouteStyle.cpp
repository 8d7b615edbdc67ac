#include "VornDocKit/Blocks/Route/VornRouteStyle.h"

namespace VornDocKit {

std::optional<QString> VornRouteStyle::named(const std::optional<QString>& text)
{
    if (!text) return std::nullopt;
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

} // namespace VornDocKit
