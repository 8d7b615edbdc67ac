/*
 * Maps authored words to a closed set of colours and HTTP verbs, and those to the colours drawn.
 * Exact raw values go through one shared search, while the forgiving readers first trim and
 * lower-case the text. An unknown colour word stays none until a caller supplies an accent,
 * whereas an unknown verb becomes the caller's fallback at once. A verb gets its colour by way of
 * a colour word, so both vocabularies share one palette.
 */
#include "VornDocKit/Primitives/VornDocColorWord.h"

#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/Words.h"

namespace VornDocKit {

namespace {
// Both tables are indexed by the enum's value, so their order must match the enumerators: purple
// is 5 and reads the sixth name. Adding or moving a case means changing the table and the header's
// array as well.
constexpr const char* colorNames[] = {"red", "orange", "yellow", "green", "blue", "purple", "gray"};
constexpr const char* verbNames[] = {"get", "post", "put", "patch", "delete"};

// The case whose raw value is exactly `raw`, if any.
template <class Case, std::size_t count>
std::optional<Case> caseOf(const std::array<Case, count>& all, const QString& raw) {
    for (Case candidate : all)
        if (rawValue(candidate) == raw) return candidate;
    return std::nullopt;
}
}  // namespace

QString rawValue(VornDocColorWord word) { return QString::fromLatin1(colorNames[int(word)]); }

std::optional<VornDocColorWord> vornDocColorWord(const QString& raw) { return caseOf(allVornDocColorWords, raw); }

namespace VornDocColorWords {

std::optional<VornDocColorWord> named(const std::optional<QString>& word) {
    if (!word) return std::nullopt;
    // After this step " Warning\t" is "warning" and finds orange. The table therefore has to hold
    // lower-case names; one with a capital would never match.
    const QString key = trimSpacesAndTabs(*word).toString().toLower();
    static const std::pair<const char*, VornDocColorWord> synonyms[] = {
        {"red", VornDocColorWord::red},       {"danger", VornDocColorWord::red},     {"error", VornDocColorWord::red},
        {"orange", VornDocColorWord::orange}, {"warning", VornDocColorWord::orange}, {"warn", VornDocColorWord::orange},
        {"yellow", VornDocColorWord::yellow}, {"green", VornDocColorWord::green},    {"success", VornDocColorWord::green},
        {"blue", VornDocColorWord::blue},     {"info", VornDocColorWord::blue},      {"purple", VornDocColorWord::purple},
        {"gray", VornDocColorWord::gray},     {"grey", VornDocColorWord::gray},      {"muted", VornDocColorWord::gray},
    };
    for (const auto& [name, result] : synonyms)
        if (key == QLatin1String(name)) return result;
    return std::nullopt;
}

QColor color(VornDocColorWord word, Platform::ViewKit::Scheme scheme) {
    const bool dark = scheme == Platform::ViewKit::Scheme::dark;
    // The desktop system colours of each appearance (brighter in dark, for contrast on dark grounds).
    switch (word) {
        case VornDocColorWord::red: return dark ? QColor(255, 69, 58) : QColor(255, 59, 48);
        case VornDocColorWord::orange: return dark ? QColor(255, 159, 10) : QColor(255, 149, 0);
        case VornDocColorWord::yellow: return dark ? QColor(255, 214, 10) : QColor(255, 204, 0);
        case VornDocColorWord::green: return dark ? QColor(50, 215, 75) : QColor(40, 205, 65);
        case VornDocColorWord::blue: return SystemChrome::accent(scheme);
        case VornDocColorWord::purple: return dark ? QColor(191, 90, 242) : QColor(175, 82, 222);
        case VornDocColorWord::gray: return SystemChrome::secondaryForeground(scheme);
    }
    // Reached only by a value outside the enum; the result is then an invalid colour.
    return {};
}

QColor tint(const std::optional<QString>& word, const QColor& accent, Platform::ViewKit::Scheme scheme) {
    // The qualified call is needed: the new variable is already in scope in its own initializer
    // and hides the function of the same name.
    if (const auto named = VornDocColorWords::named(word)) return color(*named, scheme);
    return accent;
}

}  // namespace VornDocColorWords

QString rawValue(VornDocHttpVerb verb) { return QString::fromLatin1(verbNames[int(verb)]); }

std::optional<VornDocHttpVerb> vornDocHttpVerb(const QString& raw) { return caseOf(allVornDocHttpVerbs, raw); }

namespace VornDocHttpVerbs {

VornDocHttpVerb from(const std::optional<QString>& text, VornDocHttpVerb fallback) {
    if (!text) return fallback;
    // Text such as " Get\n" reads as get. An empty text or a verb outside the five, such as
    // "head", gives the fallback, so callers always receive a usable verb.
    return vornDocHttpVerb(text->trimmed().toLower()).value_or(fallback);
}

QString pill(VornDocHttpVerb verb) { return rawValue(verb).toUpper(); }

VornDocColorWord colorWord(VornDocHttpVerb verb) {
    switch (verb) {
        case VornDocHttpVerb::get: return VornDocColorWord::green;
        case VornDocHttpVerb::post: return VornDocColorWord::blue;
        case VornDocHttpVerb::put:
        case VornDocHttpVerb::patch: return VornDocColorWord::orange;
        case VornDocHttpVerb::httpDelete: return VornDocColorWord::red;
    }
    return VornDocColorWord::gray;
}

}  // namespace VornDocHttpVerbs

}  // namespace VornDocKit
