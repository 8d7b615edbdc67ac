/*
 * Builds looks from pedal names and converts them to and from JSON without losing fields it does
 * not know. Reading splits the object in two: unknown keys stay in fields, known keys go through a
 * FieldReader that leaves defaults in place for absent keys and remembers any failure. Writing
 * starts from fields and lays the known values over it. A new look field therefore has to be added
 * to the key list, to the reading and to the writing.
 */
#include "PedalKit/Look/PedalLook.h"

#include <QJsonArray>

namespace PedalKit {

QStringList PedalLook::lines(const QString& pedalName) {
    const QString upper = pedalName.toUpper();
    const QStringList words = upper.split(u' ', Qt::SkipEmptyParts);
    // With fewer than two words there is nothing to cut, so even an empty name yields one line, an
    // empty one.
    if (words.size() < 2) return {upper};

    qsizetype bestCut = 1;
    qsizetype bestDifference = -1;
    // Tries each gap between words. For BIG BLUE FUZZ the cut after BIG gives lengths 3 and 9, the
    // cut after BLUE gives 8 and 4; the smaller difference wins, so the lines are BIG BLUE and
    // FUZZ.
    for (qsizetype cut = 1; cut < words.size(); ++cut) {
        const qsizetype first = words.mid(0, cut).join(u' ').size();
        const qsizetype second = words.mid(cut).join(u' ').size();
        const qsizetype difference = first > second ? first - second : second - first;
        // The negative start value accepts the first cut; the strict comparison keeps the earliest
        // cut on a tie, so A B C becomes A and B C.
        if (bestDifference < 0 || difference < bestDifference) {
            bestDifference = difference;
            bestCut = cut;
        }
    }
    return {words.mid(0, bestCut).join(u' '), words.mid(bestCut).join(u' ')};
}

PedalLook PedalLook::made(const QString& pedalName) {
    PedalLook look;
    look.name = lines(pedalName);
    return look;
}

// Changing the constants, the lower-casing or the order of xor and multiply changes every result.
// The product wraps modulo 2^64, which is well defined for unsigned values.
std::uint64_t PedalLook::stable(const QString& text) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const char byte : text.toLower().toUtf8()) {
        // The cast keeps a byte above 127 from being sign-extended into the upper bits where char
        // is signed.
        hash ^= std::uint8_t(byte);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

namespace {

// The nineteen fields of the look; everything else is kept as read.
const char* const lookKeys[] = {"name", "family", "box",  "finish", "body",   "ink",    "accent",
                                "knob", "cap",    "knobs", "template", "motif", "led",    "tag",
                                "toggle", "feet", "accent2", "artwork", "level"};

QString colourText(std::uint32_t colour) {
    // Drops anything above the low 24 bits and pads to six digits, so 0x00000A becomes #00000A,
    // the seven characters colourFrom requires.
    return QStringLiteral("#%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

std::optional<std::uint32_t> colourFrom(const QJsonValue& value) {
    const QString text = value.toString();
    if (!value.isString() || text.size() != 7 || text[0] != u'#') return std::nullopt;
    bool ok = false;
    const uint colour = text.mid(1).toUInt(&ok, 16);
    if (!ok) return std::nullopt;
    return colour;
}

std::optional<QStringList> textsFrom(const QJsonValue& value) {
    if (!value.isArray()) return std::nullopt;
    QStringList texts;
    // One item that is not a string rejects the whole list; nothing is skipped or converted.
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isString()) return std::nullopt;
        texts.append(item.toString());
    }
    return texts;
}

// Reads one field into `out` when present; false when it is present but unreadable.
class FieldReader {
public:
    // Keeps a reference to the object, which must outlive the reader.
    explicit FieldReader(const QJsonObject& object) : object_(object) {}
    bool failed() const { return failed_; }

    template <typename Kind> void word(const char* key, Kind& out) {
        const QJsonValue value = object_.value(QLatin1String(key));
        if (value.isUndefined()) return;
        const auto kind = value.isString() ? fromWord<Kind>(value.toString()) : std::nullopt;
        kind ? void(out = *kind) : fail();
    }
    // Goes through the plain overload with a local value, so the optional is set only when the key
    // is present. After an unknown word it holds the default kind, which does no harm because
    // fromJSON discards the look once failed() is true.
    template <typename Kind> void word(const char* key, std::optional<Kind>& out) {
        Kind kind{};
        if (object_.value(QLatin1String(key)).isUndefined()) return;
        word(key, kind);
        out = kind;
    }
    void colour(const char* key, std::uint32_t& out) {
        const QJsonValue value = object_.value(QLatin1String(key));
        if (value.isUndefined()) return;
        const auto read = colourFrom(value);
        read ? void(out = *read) : fail();
    }
    void colour(const char* key, std::optional<std::uint32_t>& out) {
        const QJsonValue value = object_.value(QLatin1String(key));
        if (value.isUndefined()) return;
        out = colourFrom(value);
        if (!out) fail();
    }
    void text(const char* key, QString& out) {
        const QJsonValue value = object_.value(QLatin1String(key));
        if (value.isUndefined()) return;
        value.isString() ? void(out = value.toString()) : fail();
    }
    void text(const char* key, std::optional<QString>& out) {
        if (object_.value(QLatin1String(key)).isUndefined()) return;
        QString read;
        text(key, read);
        out = read;
    }
    void texts(const char* key, QStringList& out) {
        const QJsonValue value = object_.value(QLatin1String(key));
        // Null counts as absent for lists, unlike the other field kinds, where a null value fails
        // the read.
        if (value.isUndefined() || value.isNull()) return;
        const auto read = textsFrom(value);
        read ? void(out = *read) : fail();
    }
    void count(const char* key, int& out) {
        const QJsonValue value = object_.value(QLatin1String(key));
        if (value.isUndefined()) return;
        const double number = value.toDouble(-1);
        // The range test comes before the cast to int, so the cast only sees values from 0 to 64.
        // A fraction such as 1.5 fails, while 2.0 is read as 2.
        const bool whole = value.isDouble() && number >= 0 && number <= 64 && number == int(number);
        whole ? void(out = int(number)) : fail();
    }

private:
    void fail() { failed_ = true; }
    const QJsonObject& object_;
    bool failed_ = false;
};

} // namespace

QJsonObject PedalLook::toJSON() const {
    // Starting from the carried fields keeps unknown keys; the inserts below replace any key of
    // the same name.
    QJsonObject object = fields;
    object.insert(QStringLiteral("name"), QJsonArray::fromStringList(name));
    object.insert(QStringLiteral("family"), word(family));
    object.insert(QStringLiteral("box"), word(box));
    object.insert(QStringLiteral("finish"), word(finish));
    object.insert(QStringLiteral("body"), colourText(body));
    object.insert(QStringLiteral("ink"), colourText(ink));
    object.insert(QStringLiteral("accent"), colourText(accent));
    object.insert(QStringLiteral("knob"), word(knob));
    object.insert(QStringLiteral("cap"), colourText(cap));
    object.insert(QStringLiteral("knobs"), QJsonArray::fromStringList(knobs));
    object.insert(QStringLiteral("template"), template_);
    object.insert(QStringLiteral("motif"), motif);
    object.insert(QStringLiteral("led"), colourText(led));
    object.insert(QStringLiteral("tag"), tag);
    // Unset optional fields are left out rather than written as null, which the reader would
    // refuse.
    if (toggle) object.insert(QStringLiteral("toggle"), *toggle);
    object.insert(QStringLiteral("feet"), feet);
    if (accent2) object.insert(QStringLiteral("accent2"), colourText(*accent2));
    if (artwork) object.insert(QStringLiteral("artwork"), word(*artwork));
    if (level) object.insert(QStringLiteral("level"), word(*level));
    return object;
}

std::optional<PedalLook> PedalLook::fromJSON(const QJsonObject& object) {
    PedalLook look;
    look.fields = object;
    // If known keys stayed in fields, an optional value cleared later, such as toggle, would come
    // back on the next save.
    for (const char* key : lookKeys) look.fields.remove(QLatin1String(key));
    FieldReader read(object);
    read.texts("name", look.name);
    read.word("family", look.family);
    read.word("box", look.box);
    read.word("finish", look.finish);
    read.colour("body", look.body);
    read.colour("ink", look.ink);
    read.colour("accent", look.accent);
    read.word("knob", look.knob);
    read.colour("cap", look.cap);
    read.texts("knobs", look.knobs);
    read.text("template", look.template_);
    read.text("motif", look.motif);
    read.colour("led", look.led);
    read.text("tag", look.tag);
    read.text("toggle", look.toggle);
    read.count("feet", look.feet);
    read.colour("accent2", look.accent2);
    read.word("artwork", look.artwork);
    read.word("level", look.level);
    // Failures are checked once after all reads, so a single bad field rejects the look as a
    // whole.
    if (read.failed()) return std::nullopt;
    return look;
}

} // namespace PedalKit
