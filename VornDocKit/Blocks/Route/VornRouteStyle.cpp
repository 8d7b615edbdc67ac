/*
 * Decides what the route card shows, from raw authored texts to verb, path, ledger rows and flags.
 * Apart from the method, each text passes through `named`, so blank counts as absent throughout.
 */
#include "VornDocKit/Blocks/Route/VornRouteStyle.h"

#include "VornDocKit/Primitives/VornDocCardWords.h"

namespace VornDocKit {

std::optional<QString> VornRouteStyle::named(const std::optional<QString>& text) { return VornDocCardWords::present(text); }

VornRouteStyle VornRouteStyle::resolve(const std::optional<QString>& method, const QString& path, const std::optional<QString>& auth,
                                       const std::optional<QString>& returns, const std::optional<QString>& body,
                                       const std::optional<QString>& handler, const QString& content)
{
    VornRouteStyle style;
    style.verb = VornDocHttpVerbs::from(method, VornDocHttpVerb::get);
    // Array order is ledger order, and a blank value adds no row: auth " session " with returns "
    // " gives the single row Auth, "session".
    const std::pair<QString, const std::optional<QString>&> rows[] = {{authLabel(), auth}, {returnsLabel(), returns}, {bodyLabel(), body}};
    for (const auto& [label, value] : rows)
        if (const auto kept = named(value)) style.metaRows.append({label, *kept});
    // Just a flag: the trimmed text is dropped, and the card draws the handler from its props.
    style.hasHandler = named(handler).has_value();
    style.hasContent = named(content).has_value();
    style.path = named(path).value_or(rootPath());
    style.pill = VornDocHttpVerbs::pill(style.verb);
    style.colorWord = VornDocHttpVerbs::colorWord(style.verb);
    // Needs pill and path already set; an empty path with GET is spoken as "GET /".
    style.accessibilityLabel = style.pill + u' ' + style.path;
    style.isBare = !style.hasHandler && !style.hasContent && style.metaRows.isEmpty();
    return style;
}

}  // namespace VornDocKit
