#pragma once
// What the gallery entries' tests share: the host code a sample prints, compiled against the kit's own
// types (unevaluated), so the text the gallery shows is a call that builds; and knob values written inline.
#include "VornDocKit/Catalog/VornBlockEntry.h"

#include <QString>

// (The inner parentheses keep a call such as VornBinding() an expression, not a function type.)
#define HOST_CODE(...) (static_cast<void>(sizeof((__VA_ARGS__))), QStringLiteral(#__VA_ARGS__))

inline VornDocKit::VornBlockKnobValues knobs(QMap<QString, bool> toggles, QMap<QString, QString> picks = {})
{
    return {std::move(toggles), std::move(picks)};
}
