/*
 * Reduces free-form names to upper-case words and looks up the song they mention. The lookup by
 * name normalizes its input and searches for each alias as whole words, while the lookup by slug
 * compares exactly. Both read one process-wide table that setSongs replaces, so rows must be
 * installed before a lookup can find anything.
 */
#include "RuruvavOzed/MixReference/MixReferenceNames.h"

#include "RuruvavOzed/MixReference/NameText.h"

#include <QString>
#include <QStringList>

namespace RuruvavOzed::MixReferenceNames {
namespace {

// Marks count as part of a word, so a letter followed by a combining accent isn't split in two.
bool isLetterOrDigit(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

// The rows of the house's reference songs are configuration data: this build ships none, and the
// reference set's command installs a house's rows (its --songs table) before any work starts.
std::vector<ReferenceSongKey>& installed()
{
    static std::vector<ReferenceSongKey> rows;
    return rows;
}

} // namespace

std::string normalize(const std::string& name) {
    QString text = QString::fromStdString(name);
    text.remove(QChar(u'\'')).remove(QChar(u'\u2019'));

    const qsizetype dot = text.lastIndexOf(u'.');
    if (dot >= 0) {
        const QString tail = text.mid(dot);
        bool hasSpace = false;
        for (QChar c : tail) hasSpace = hasSpace || c.isSpace();
        // The tail counts its dot: ".wav" is four characters and ".flac" five, so both are cut. In
        // "Vol. 2 Bass" the tail holds spaces, so the name stays whole.
        if (!hasSpace && NameText::characterCount(tail.toStdString()) <= 5) text.truncate(dot);
    }

    std::u32string scalars = text.toUpper().toStdU32String();
    for (char32_t& c : scalars)
        if (!isLetterOrDigit(c)) c = U' ';
    // Skipping empty parts collapses runs of separators, so "Song - Bass" becomes "SONG BASS" with
    // one space.
    const QStringList words = QString::fromStdU32String(scalars).split(u' ', Qt::SkipEmptyParts);
    return words.join(u' ').toStdString();
}

std::vector<std::string> tokens(const std::string& name) {
    std::vector<std::string> out;
    for (const QString& word : QString::fromStdString(normalize(name)).split(u' ', Qt::SkipEmptyParts))
        out.push_back(word.toStdString());
    return out;
}

const std::vector<ReferenceSongKey>& songs() { return installed(); }

void setSongs(std::vector<ReferenceSongKey> rows) { installed() = std::move(rows); }

std::optional<ReferenceSongKey> song(const std::string& name, const std::vector<ReferenceSongKey>& table) {
    // Spaces around both the name and the alias force whole-word matches: " HOUR " is found in "
    // BLUE HOUR M3 " but not in " HOURS M3 ". Aliases are compared as stored, so they must already
    // be in normalized form.
    std::string padded(1, ' ');
    padded += normalize(name);
    padded += ' ';
    const ReferenceSongKey* best = nullptr;
    size_t strength = 0;
    for (const ReferenceSongKey& row : table)
        for (const std::string& alias : row.aliases) {
            std::string needle(1, ' ');
            needle += alias;
            needle += ' ';
            if (alias.empty() || padded.find(needle) == std::string::npos) continue;
            const size_t length = NameText::characterCount(alias);
            if (!best || length > strength) {
                best = &row;
                strength = length;
            }
        }
    if (!best) return std::nullopt;
    return *best;
}

std::optional<ReferenceSongKey> song(const std::string& name) { return song(name, installed()); }

std::optional<ReferenceSongKey> key(const std::string& slug) {
    for (const ReferenceSongKey& row : installed())
        if (row.slug == slug) return row;
    return std::nullopt;
}

} // namespace RuruvavOzed::MixReferenceNames
