/*
 * Trims the text once and decides by what is left: " hi " gives a body spoken as "Presenter notes:
 * hi".
 */
#include "VornDocKit/Blocks/Notes/VornNotesStyle.h"

namespace VornDocKit {

VornNotesStyle VornNotesStyle::resolve(const QString& content)
{
    const QString trimmed = content.trimmed();
    if (trimmed.isEmpty()) return {false, true, label()};
    return {true, false, label() + QStringLiteral(": ") + trimmed};
}

} // namespace VornDocKit
