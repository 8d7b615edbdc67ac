/*
 * Turns the method, target, label and prompt as the author wrote them into the finished values an
 * action form draws. The order matters: pill and colour come from the verb, and the spoken label
 * from the pill and the final target.
 */
#include "VornDocKit/Blocks/Action/VornActionStyle.h"

#include "VornDocKit/Blocks/Route/VornRouteStyle.h"

namespace VornDocKit {

VornActionStyle VornActionStyle::resolve(const std::optional<QString>& method, const QString& target, const QString& label,
                                         const std::optional<QString>& confirm, int fieldCount, bool isEditable)
{
    VornActionStyle style;
    style.verb = VornDocHttpVerbs::from(method, VornDocHttpVerb::post);
    style.pill = VornDocHttpVerbs::pill(style.verb);
    style.colorWord = VornDocHttpVerbs::colorWord(style.verb);
    style.target = target.trimmed();
    if (style.target.isEmpty()) style.target = rootTarget();
    style.submitLabel = label.trimmed();
    if (style.submitLabel.isEmpty()) style.submitLabel = defaultSubmitLabel();
    style.confirm = VornRouteStyle::named(confirm);
    style.showsConfirm = style.confirm.has_value();
    style.fieldCount = fieldCount;
    style.isEmpty = fieldCount == 0;
    style.isEditable = isEditable;
    // Built after the fallback above: a target of "  " trims to nothing, becomes "/", and that is
    // what is read after the pill.
    style.accessibilityLabel = style.pill + u' ' + style.target;
    return style;
}

} // namespace VornDocKit
