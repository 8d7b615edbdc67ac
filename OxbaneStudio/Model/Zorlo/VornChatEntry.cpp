/*
 * Decides how an entry's role and failure are written to the archive, and what title a chat shows.
 * archiveName and roleNamed are inverses for the four named roles, and step is the role without a
 * name.
 */
#include "OxbaneStudio/Model/Zorlo/VornChatEntry.h"

#include <QRegularExpression>

namespace OxbaneStudio {

namespace {

// Trims tabs and space separators (not line breaks) from both ends.
QString trimmedBlanks(const QString &text)
{
    const auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

std::optional<QString> VornChatEntry::archivedFailure() const
{
    // Only a tool entry in the step role, without a call and with a finished outcome, can give a
    // message here.
    if (kind != Kind::tool || role != Role::step || call || !outcome)
        return std::nullopt;
    if (const auto *failed = std::get_if<Failed>(&*outcome))
        return failed->message;
    return std::nullopt;
}

std::optional<QString> VornChatEntry::archiveName(Role role)
{
    switch (role) {
    case Role::step: return std::nullopt;
    case Role::reference: return QStringLiteral("reference");
    case Role::receipt: return QStringLiteral("receipt");
    case Role::app: return QStringLiteral("app");
    case Role::doc: return QStringLiteral("doc");
    }
    return std::nullopt;
}

VornChatEntry::Role VornChatEntry::roleNamed(const std::optional<QString> &name)
{
    // A missing or unknown name reads as step, so a role given a name in archiveName must be
    // listed here too or it comes back as step.
    for (const Role candidate : {Role::reference, Role::receipt, Role::app, Role::doc}) {
        if (name && archiveName(candidate) == *name)
            return candidate;
    }
    return Role::step;
}

QString vornChatTitle(const std::optional<QString> &storedTitle, const std::optional<QString> &firstAsk)
{
    const QString fallback = QStringLiteral("New chat");
    if (storedTitle) {
        const QString stored = trimmedBlanks(*storedTitle);
        if (!stored.isEmpty())
            return stored;
    }
    if (!firstAsk)
        return fallback;
    static const QRegularExpression lineBreaks(QStringLiteral("[\\n\\x{000B}\\f\\r\\x{0085}\\x{2028}\\x{2029}]"));
    // Skipping empty parts passes over leading empty lines and the gap inside a CR LF pair.
    const QStringList lines = firstAsk->split(lineBreaks, Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return fallback;
    const QString line = trimmedBlanks(lines.first());
    if (line.isEmpty())
        return fallback;
    const QString head = VornChatAttachment::leadingCharacters(line, 60);
    // Equal sizes mean nothing was cut. A line of 60 characters stays whole; one of 61 becomes 59
    // and an ellipsis, so the title never exceeds 60.
    if (head.size() == line.size())
        return line;
    return VornChatAttachment::leadingCharacters(line, 59) + QStringLiteral("\u2026");
}

} // namespace OxbaneStudio
