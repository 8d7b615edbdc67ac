#pragma once
// Authored colour words and HTTP verbs: the small vocabularies every block reads the same way. A word it
// does not know becomes none (or the caller's default); nothing here fails.
#include "Platform/ViewKit/ColorScheme.h"
#include "VornDocKit/VornChrome.h"

#include <QColor>
#include <QString>

#include <array>
#include <optional>

namespace VornDocKit {

enum class VornDocColorWord : quint8 { red, orange, yellow, green, blue, purple, gray };
inline constexpr std::array allVornDocColorWords{VornDocColorWord::red,  VornDocColorWord::orange,
                                                 VornDocColorWord::yellow, VornDocColorWord::green,
                                                 VornDocColorWord::blue, VornDocColorWord::purple,
                                                 VornDocColorWord::gray};
QString rawValue(VornDocColorWord word);
// Exact, case-sensitive raw values only.
std::optional<VornDocColorWord> vornDocColorWord(const QString& rawValue);

namespace VornDocColorWords {
// Trims spaces and tabs (not line breaks), folds case, and reads the synonyms (danger, error, warning,
// warn, success, info, grey, muted).
std::optional<VornDocColorWord> named(const std::optional<QString>& word);
// The system colour of the word in the scheme; gray is the secondary foreground of that scheme.
QColor color(VornDocColorWord word, Platform::ViewKit::Scheme scheme);
// The word's colour, or `accent` when the word names none.
QColor tint(const std::optional<QString>& word, const QColor& accent, Platform::ViewKit::Scheme scheme);
}  // namespace VornDocColorWords

enum class VornDocHttpVerb : quint8 { get, post, put, patch, httpDelete };
inline constexpr std::array allVornDocHttpVerbs{VornDocHttpVerb::get, VornDocHttpVerb::post, VornDocHttpVerb::put,
                                                VornDocHttpVerb::patch, VornDocHttpVerb::httpDelete};
QString rawValue(VornDocHttpVerb verb);
std::optional<VornDocHttpVerb> vornDocHttpVerb(const QString& rawValue);

namespace VornDocHttpVerbs {
// Trimmed of white space and line breaks, lower-cased; anything else gives `fallback` (the action block
// passes post, the route block get).
VornDocHttpVerb from(const std::optional<QString>& text, VornDocHttpVerb fallback);
// "GET", "POST", …
QString pill(VornDocHttpVerb verb);
VornDocColorWord colorWord(VornDocHttpVerb verb);
}  // namespace VornDocHttpVerbs

// Chrome colours of the document chrome, resolved where drawn.
inline constexpr VornChromeColorStyle vornSecondaryBackground{VornChromeColorStyle::Source::of(VornChromeRole::docCard)};
inline constexpr VornChromeColorStyle vornTertiaryBackground{VornChromeColorStyle::Source::of(VornChromeRole::docInset)};
inline constexpr VornChromeColorStyle vornSeparator{VornChromeColorStyle::Source::of(VornChromeRole::separator)};

}  // namespace VornDocKit
