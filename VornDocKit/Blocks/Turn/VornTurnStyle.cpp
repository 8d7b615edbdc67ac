/*
 * Turns raw authored strings into the finished values that the card and the gallery show.
 * resolve() is the entry point and the other functions are its steps; none keeps state, so each
 * can be called alone.
 */
#include "VornDocKit/Blocks/Turn/VornTurnStyle.h"

#include <QTextBoundaryFinder>

namespace VornDocKit {

QString VornTurnStyle::roleRawValue(Role role)
{
    switch (role) {
    case Role::ai: return QStringLiteral("ai");
    case Role::system: return QStringLiteral("system");
    case Role::human: break;
    }
    return QStringLiteral("human");
}

std::optional<VornTurnStyle::Role> VornTurnStyle::roleFromRaw(QStringView raw)
{
    if (raw == u"human") return Role::human;
    if (raw == u"ai") return Role::ai;
    if (raw == u"system") return Role::system;
    return std::nullopt;
}

// " AI " becomes "ai" and matches; "moderator" matches nothing and falls back to human, so a role
// always results.
VornTurnStyle::Role VornTurnStyle::roleFrom(const QString& word) { return roleFromRaw(word.trimmed().toLower()).value_or(Role::human); }

std::optional<QString> VornTurnStyle::trimmed(const std::optional<QString>& value)
{
    if (!value) return std::nullopt;
    QString kept = value->trimmed();
    if (kept.isEmpty()) return std::nullopt;
    return kept;
}

QString VornTurnStyle::initialOf(const QString& participant)
{
    const QString name = participant.trimmed();
    if (name.isEmpty()) return blankInitial();
    // Cutting at a grapheme boundary keeps a letter together with its combining accent, where
    // taking one QChar would split them. Upper-casing can lengthen the result: "ß" becomes "SS".
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = graphemes.toNextBoundary();
    return name.left(end > 0 ? end : 1).toUpper();
}

VornTurnStyle VornTurnStyle::resolve(const QString& participant, const std::optional<QString>& time, const QString& role,
                                     const std::optional<QString>& model, const QString& content)
{
    VornTurnStyle style;
    style.participant = trimmed(participant);
    style.role = roleFrom(role);
    style.time = trimmed(time);
    style.model = trimmed(model);
    style.hasBody = !content.trimmed().isEmpty();
    style.participantLabel = style.participant.value_or(fallbackParticipant());
    style.accessibilityLabel = style.participantLabel + QStringLiteral(", ") + roleRawValue(style.role);
    // The model is spoken before the time: "vexil, ai, opus, 2026-02-10T04:01Z".
    if (style.model) style.accessibilityLabel += QStringLiteral(", ") + *style.model;
    if (style.time) style.accessibilityLabel += QStringLiteral(", ") + *style.time;
    style.initial = initialOf(participant);
    // A time or model alone does not count: with neither participant nor body the turn is empty
    // and shows the placard.
    style.isEmpty = !style.participant && !style.hasBody;
    return style;
}

} // namespace VornDocKit
