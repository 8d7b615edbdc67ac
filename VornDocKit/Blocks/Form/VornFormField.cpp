/*
 * Translates between kind words and kinds, and decides how a field of a given kind is shown.
 * kindFrom compares against the words that rawValue returns, so reading and writing a kind share
 * one spelling. resolve then reduces the fourteen kinds to seven controls.
 */
#include "VornDocKit/Blocks/Form/VornFormField.h"

#include "VornDocKit/Words.h"

namespace VornDocKit {

using Kind = VornFormField::Kind;

QString rawValue(Kind kind)
{
    // There is no default label, so a compiler can warn when a new kind lacks its word. A value
    // outside the enum ends in the empty string below.
    switch (kind) {
    case Kind::text: return QStringLiteral("text");
    case Kind::email: return QStringLiteral("email");
    case Kind::url: return QStringLiteral("url");
    case Kind::tel: return QStringLiteral("tel");
    case Kind::number: return QStringLiteral("number");
    case Kind::textarea: return QStringLiteral("textarea");
    case Kind::select: return QStringLiteral("select");
    case Kind::radio: return QStringLiteral("radio");
    case Kind::checkbox: return QStringLiteral("checkbox");
    case Kind::date: return QStringLiteral("date");
    case Kind::password: return QStringLiteral("password");
    case Kind::toggle: return QStringLiteral("toggle");
    case Kind::file: return QStringLiteral("file");
    case Kind::hidden: return QStringLiteral("hidden");
    }
    return {};
}

const QList<Kind>& allFormFieldKinds()
{
    // kindFrom searches this list alone: a kind added to the enum but not here would be read as
    // `text`.
    static const QList<Kind> kinds{Kind::text,     Kind::email,  Kind::url,      Kind::tel,    Kind::number,
                                   Kind::textarea, Kind::select, Kind::radio,    Kind::checkbox, Kind::date,
                                   Kind::password, Kind::toggle, Kind::file,     Kind::hidden};
    return kinds;
}

Kind VornFormField::kindFrom(QStringView word)
{
    // ` Email` with a leading space becomes `email` and matches; `phone` matches nothing and ends
    // as `text`.
    const QString lowered = trimBlanks(word).toString().toLower();
    for (const Kind kind : allFormFieldKinds())
        if (lowered == rawValue(kind)) return kind;
    return Kind::text;
}

QString rawValue(VornFormStyle::Control control)
{
    using Control = VornFormStyle::Control;
    switch (control) {
    case Control::text: return QStringLiteral("text");
    case Control::textarea: return QStringLiteral("textarea");
    case Control::options: return QStringLiteral("options");
    case Control::checkbox: return QStringLiteral("checkbox");
    case Control::number: return QStringLiteral("number");
    case Control::secure: return QStringLiteral("secure");
    case Control::hidden: return QStringLiteral("hidden");
    }
    return {};
}

VornFormStyle VornFormStyle::resolve(Kind kind, bool isRequired, bool isEditable)
{
    VornFormStyle style;
    style.isEditable = isEditable;
    style.showsRequiredMark = isRequired;
    // The one-line height holds unless a case below replaces it.
    style.minHeight = VornFormMetrics::textMinHeight;
    switch (kind) {
    case Kind::number: style.control = Control::number; break;
    case Kind::textarea:
        style.control = Control::textarea;
        style.minHeight = VornFormMetrics::textareaMinHeight;
        break;
    case Kind::select:
    case Kind::radio: style.control = Control::options; break;
    case Kind::checkbox:
    case Kind::toggle: style.control = Control::checkbox; break;
    case Kind::password: style.control = Control::secure; break;
    // A hidden field takes no height, and its mark is switched off again even when the field is
    // required.
    case Kind::hidden:
        style.control = Control::hidden;
        style.minHeight = 0;
        style.showsRequiredMark = false;
        break;
    // Text, email, url, tel, date and file all arrive here.
    default: style.control = Control::text;
    }
    return style;
}

} // namespace VornDocKit
