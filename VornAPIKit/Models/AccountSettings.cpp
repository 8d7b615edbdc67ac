/*
 * Reads, checks and writes account settings, support requests and the assistant panel's look and
 * settings. Plain records go through WireReader and WireWriter under snake-case keys, so a renamed
 * key has to change in both directions. The look is picked apart by hand instead, because it drops
 * or clamps bad parts where a plain record would fail. Its two fixed tables decide which sliders
 * and colour parts exist, for reading and for the strict check alike. A settings patch reuses the
 * look's writer to build its request body.
 */
#include "VornAPIKit/Models/AccountRecords.h"

#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Models/WireRecord.h"

#include <algorithm>
#include <cmath>

namespace VornAPIKit {

AccountProfile AccountProfile::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // Filled by position in the order the members are declared. Neighbours share a type, so
    // swapping two of these calls would still compile and put text in the wrong member.
    return {r.text("email"), r.optionalText("username"), r.optionalText("display_name"), r.optionalText("plan")};
}

nlohmann::ordered_json AccountProfile::toWire() const
{
    return WireWriter().text("email", email).text("username", username).text("plan", plan).text("display_name", displayName).done();
}

const QStringList &ThemePreference::allowed()
{
    static const QStringList words{system, light, dark};
    return words;
}

bool ThemePreference::isValid(const QString &word) { return allowed().contains(word); }

ThemePreference ThemePreference::decode(const JSONDecoder &decoder) { return {WireReader(decoder).text("preference")}; }

nlohmann::ordered_json ThemePreference::toWire() const { return WireWriter().text("preference", preference).done(); }

bool DocsSettings::isValidLocation(const QString &location)
{
    // isSpace also matches tabs, line breaks and no-break spaces. The words "current" and "inbox"
    // pass like any folder id.
    return !location.isEmpty() && std::none_of(location.begin(), location.end(), [](QChar c) { return c.isSpace(); });
}

std::optional<QString> DocsSettings::folderID() const
{
    // Every text other than the two reserved words comes back as an id, without going through
    // isValidLocation.
    if (isCurrent() || isInbox())
        return std::nullopt;
    return newLocation;
}

DocsSettings DocsSettings::decode(const JSONDecoder &decoder)
{
    // When the reader gives no location, new documents go to the current place; a location that is
    // present is kept without a validity check.
    return {WireReader(decoder).optionalText("new_location").value_or(current)};
}

nlohmann::ordered_json DocsSettings::toWire() const { return WireWriter().text("new_location", newLocation).done(); }

const QStringList &SupportRequest::categories()
{
    static const QStringList words{QStringLiteral("general"), QStringLiteral("billing"), QStringLiteral("technical"),
                                   QStringLiteral("account")};
    return words;
}

SupportRequest SupportRequest::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("id"), r.text("subject"), r.text("category"), r.text("status"), r.text("created_at")};
}

nlohmann::ordered_json SupportRequest::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("subject", subject)
        .text("category", category)
        .text("status", status)
        .text("created_at", createdAt)
        .done();
}

SupportEnvelope SupportEnvelope::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).list<SupportRequest>("requests")};
}

} // namespace VornAPIKit

// --- The assistant panel ---

namespace VornAPIKit {

const QStringList &VornyLookRecord::shapeKeys()
{
    // The gate for slider names: decode drops a name that is not listed here and isValid refuses
    // it, so a new slider has to be added here first.
    static const QStringList keys{QStringLiteral("head"), QStringLiteral("headRound"), QStringLiteral("ears"),
                                  QStringLiteral("fin"),  QStringLiteral("body"),      QStringLiteral("bodyTall"),
                                  QStringLiteral("limbs"), QStringLiteral("limbLength")};
    return keys;
}

const std::map<QString, QString> &VornyLookRecord::vornyColours()
{
    // Serves both as the list of known parts and as their defaults, so adding a part here also
    // makes decode and isValid accept it.
    static const std::map<QString, QString> colours{{QStringLiteral("shell"), QStringLiteral("#8AD4FF")},
                                                    {QStringLiteral("glow"), QStringLiteral("#7FE9FF")},
                                                    {QStringLiteral("trim"), QStringLiteral("#0C1220")}};
    return colours;
}

VornyLookRecord VornyLookRecord::make(std::map<QString, double> shape, std::map<QString, QString> colours)
{
    VornyLookRecord look;
    look.shape = std::move(shape);
    look.colours = std::move(colours);
    return look;
}

bool VornyLookRecord::isHex(const QString &text)
{
    // The length test comes first because front() needs a non-empty text. "#8AD4FF" has seven
    // characters and passes; the short form "#FFF" fails.
    return text.size() == 7 && text.front() == u'#' && std::all_of(text.begin() + 1, text.end(), isHexDigit);
}

bool VornyLookRecord::isValid() const
{
    // Sliders outside the range are refused here, not clamped: 1.2 fails, although decode would
    // have turned it into 1. Empty maps pass, so the default look is valid; schema and family play
    // no part.
    const bool shapeOk = std::all_of(shape.begin(), shape.end(), [](const auto &entry) {
        return shapeKeys().contains(entry.first) && std::isfinite(entry.second) && entry.second >= -1 && entry.second <= 1;
    });
    const bool coloursOk = std::all_of(colours.begin(), colours.end(), [](const auto &entry) {
        return vornyColours().contains(entry.first) && isHex(entry.second);
    });
    return shapeOk && coloursOk;
}

double VornyLookRecord::value(const QString &key) const
{
    const auto found = shape.find(key);
    return found == shape.end() ? 0 : found->second;
}

QString VornyLookRecord::colour(const QString &part) const
{
    // The look's own colour wins and is returned as stored, without a hex check. Next comes the
    // part's default, so "glow" without an entry gives "#7FE9FF"; black is left for a part that
    // neither map knows.
    if (const auto own = colours.find(part); own != colours.end())
        return own->second;
    if (const auto fallback = vornyColours().find(part); fallback != vornyColours().end())
        return fallback->second;
    return QStringLiteral("#000000");
}

VornyLookRecord VornyLookRecord::decode(const JSONDecoder &decoder)
{
    if (!decoder.isObject())
        decoder.typeMismatch("object");
    const nlohmann::json &json = decoder.json();
    VornyLookRecord look;
    if (const auto schema = json.find("schema"); schema != json.end()) {
        // 2 and 2.0 both give 2, while 2.5 or a text keeps the default 1. The bound on floating
        // values lies below 2^53, where doubles still hold every whole number exactly and the cast
        // cannot overflow.
        if (schema->is_number_integer())
            look.schema = schema->get<int64_t>();
        else if (schema->is_number_float() && std::trunc(schema->get<double>()) == schema->get<double>()
                 && std::abs(schema->get<double>()) < 9.0e15)
            look.schema = int64_t(schema->get<double>());
    }
    if (const auto family = json.find("family"); family != json.end() && family->is_string())
        look.family = QString::fromStdString(family->get<std::string>());
    if (const auto shape = json.find("shape"); shape != json.end() && shape->is_object()) {
        for (const auto &[key, value] : shape->items()) {
            const QString name = QString::fromStdString(key);
            if (!shapeKeys().contains(name) || !value.is_number())
                continue;
            const double number = value.get<double>();
            // A slider of 1.7 is stored as 1 and -3 as -1. Infinity is dropped before the clamp,
            // which would otherwise turn it into a full slider. What passes here and the colour
            // filter below therefore satisfies isValid.
            if (std::isfinite(number))
                look.shape[name] = std::clamp(number, -1.0, 1.0);
        }
    }
    if (const auto colours = json.find("colours"); colours != json.end() && colours->is_object()) {
        for (const auto &[key, value] : colours->items()) {
            const QString part = QString::fromStdString(key);
            if (!vornyColours().contains(part) || !value.is_string())
                continue;
            const QString text = QString::fromStdString(value.get<std::string>());
            if (isHex(text))
                look.colours[part] = text;
        }
    }
    return look;
}

nlohmann::ordered_json VornyLookRecord::toWire() const
{
    nlohmann::ordered_json shapeJSON = nlohmann::ordered_json::object();
    // Only stored sliders are written, in the map's sorted key order and without clamping; an
    // absent one stays absent and reads back as 0.
    for (const auto &[key, value] : shape)
        shapeJSON[key.toStdString()] = value;
    nlohmann::ordered_json coloursJSON = nlohmann::ordered_json::object();
    for (const auto &[part, value] : colours)
        coloursJSON[part.toStdString()] = value.toStdString();
    return WireWriter()
        .integer("schema", schema)
        .text("family", family)
        .value("shape", std::move(shapeJSON))
        .value("colours", std::move(coloursJSON))
        .done();
}

bool VornySettings::isValidVoice(const QString &voice)
{
    if (voice.isEmpty() || graphemeCount(voice) > 32)
        return false;
    // Whole code points are tested, so a letter stored as a surrogate pair is judged once and not
    // as two halves. Letters without case, such as Chinese ones, fail the lowercase test, while
    // isNumber also admits signs such as "½".
    const QList<uint> points = voice.toUcs4();
    return std::all_of(points.begin(), points.end(), [](uint c) {
        return (QChar::isLetter(c) && QChar::isLower(c)) || QChar::isNumber(c) || c == u'-' || c == u'_';
    });
}

VornySettings VornySettings::decode(const JSONDecoder &decoder)
{
    if (!decoder.isObject())
        decoder.typeMismatch("object");
    const WireReader r(decoder);
    VornySettings settings;
    // The object test keeps a null or mistyped look away from VornyLookRecord::decode, which
    // reports a mismatch for anything but an object; the default look then stands.
    if (const auto look = decoder.optionalMember(QStringLiteral("look")); look && look->isObject())
        settings.look = VornyLookRecord::decode(*look);
    settings.voice = r.optionalText("voice");
    settings.voiceMuted = r.lenientFlag("voice_muted", true);
    settings.updatedAt = r.optionalText("updated_at");
    return settings;
}

nlohmann::ordered_json VornySettings::toWire() const
{
    return WireWriter()
        .value("look", look.toWire())
        .text("voice", voice)
        .flag("voice_muted", voiceMuted)
        .text("updated_at", updatedAt)
        .done();
}

VornySettings::Envelope VornySettings::Envelope::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).optionalRecord<VornySettings>("vorny")};
}

JSONValue VornySettingsPatch::body() const
{
    JSONValue::Object body;
    if (look) {
        // Through JSON text, as the platform's encoder would write it: a slider that is no finite
        // number cannot be written and fails the body.
        const nlohmann::ordered_json wire = look->toWire();
        // Has to run before dump(), which writes NaN and infinity as null without an error. Only
        // finiteness is tested, so a slider of 1.5 goes out unchanged; the range is isValid's
        // concern.
        for (const auto &[key, value] : wire["shape"].items())
            if (!std::isfinite(value.get<double>()))
                throw VornError::rejected(400, QStringLiteral("invalid_look"));
        body[QStringLiteral("look")] = JSONValue::parse(QByteArray::fromStdString(wire.dump()));
    }
    if (voice)
        body[QStringLiteral("voice")] = *voice;
    if (voiceMuted)
        body[QStringLiteral("voice_muted")] = *voiceMuted;
    // Parts that are none add no key, so an empty patch gives an empty object.
    return JSONValue(std::move(body));
}

} // namespace VornAPIKit
