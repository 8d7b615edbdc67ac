/*
 * Reads the platform's model catalogue from JSON, writes it back, and answers questions about its
 * rows and about models on a model server. Decoding is strict on the few fields a row cannot do
 * without and falls back to defaults on the others. data() writes the same keys that decode()
 * reads, so a catalogue can be stored and read again. Rows filed under "other" are the ones
 * offered for pinning, narrowed by otherRows() and then pinnableRow(). The address and name
 * helpers at the end turn typed or listed text into a usable form.
 */
#include "OxbaneStudio/Model/Zorlo/VornModelCatalog.h"

#include "OxbaneStudio/Model/Zorlo/VornAgentWireJSON.h"

#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Models/LenientJSON.h"

using namespace VornAPIKit;

namespace OxbaneStudio {

using namespace ZorloWire;

namespace {

std::optional<bool> lenientFlag(const nlohmann::json &object, const char *key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_boolean())
        return std::nullopt;
    return found->get<bool>();
}

// Whole numbers only: a fraction, a text or a number past 64 bits counts as missing.
std::optional<int64_t> lenientInteger(const nlohmann::json &object, const char *key)
{
    const auto found = object.find(key);
    if (found == object.end())
        return std::nullopt;
    // Unsigned values count as integers here too. One above INT64_MAX has to be sorted out before
    // the conversion, which would otherwise wrap it to a negative number.
    if (found->is_number_integer())
        return found->is_number_unsigned() && found->get<uint64_t>() > uint64_t(INT64_MAX) ? std::nullopt
                                                                                           : std::optional<int64_t>(found->get<int64_t>());
    if (found->is_number_float()) {
        const double value = found->get<double>();
        if (value == double(int64_t(value)) && value >= -9.2e18 && value <= 9.2e18)
            return int64_t(value);
    }
    return std::nullopt;
}

Ordered rowJSON(const VornModelRow &row)
{
    Ordered json{{"id", text(row.id)}, {"family", text(row.family)}, {"family_label", text(row.familyLabel)}, {"label", text(row.label)}};
    // Unset fields are left out rather than written as null or "", so that decoding finds them
    // missing and leaves them unset again.
    auto optional = [&json](const char *key, const std::optional<QString> &value) {
        if (value)
            json[key] = text(*value);
    };
    optional("lane", row.lane);
    optional("provider", row.provider);
    optional("model", row.model);
    json["unlocked"] = row.unlocked;
    json["min_plan"] = text(row.minPlan);
    json["credits"] = row.credits;
    json["default"] = row.isDefault;
    optional("section", row.section);
    optional("vendor", row.vendor);
    optional("reason", row.reason);
    return json;
}

} // namespace

VornModelRow VornModelRow::decode(const JSONDecoder &decoder)
{
    VornModelRow row;
    // These three go through the decoder's checked accessors and have no fallback, unlike the
    // fields below.
    row.id = decoder.member("id").string();
    row.family = decoder.member("family").string();
    row.label = decoder.member("label").string();
    const nlohmann::json &json = decoder.json();
    // Needs the family read above, as that name doubles as the label when none is sent.
    row.familyLabel = lenientText(json, "family_label").value_or(row.family);
    row.lane = lenientText(json, "lane");
    row.provider = lenientText(json, "provider");
    row.model = lenientText(json, "model");
    row.section = lenientText(json, "section");
    row.vendor = lenientText(json, "vendor");
    row.reason = lenientText(json, "reason");
    // A row that does not say whether it is locked counts as unlocked.
    row.unlocked = lenientFlag(json, "unlocked").value_or(true);
    row.minPlan = lenientText(json, "min_plan").value_or(QStringLiteral("free"));
    row.credits = lenientInteger(json, "credits").value_or(0);
    row.isDefault = lenientFlag(json, "default").value_or(false);
    return row;
}

VornUIConfig VornUIConfig::decode(const JSONDecoder &decoder)
{
    if (!decoder.isObject())
        decoder.typeMismatch("Dictionary");
    const nlohmann::json &json = decoder.json();
    VornUIConfig config;
    if (const auto tools = json.find("tools"); tools != json.end() && tools->is_object()) {
        std::map<QString, QString> labels;
        // The labels are taken all or none: one value that is not text drops the whole map and
        // leaves the tools empty, while the rest of the configuration is still read.
        bool wellFormed = true;
        for (const auto &[name, label] : tools->items()) {
            if (!label.is_string()) {
                wellFormed = false;
                break;
            }
            labels[QString::fromStdString(name)] = text(label);
        }
        if (wellFormed)
            config.tools = std::move(labels);
    }
    config.plan = lenientText(json, "plan").value_or(QStringLiteral("free"));
    config.defaultTier = lenientText(json, "default_tier").value_or(QStringLiteral("standard"));
    // Without this member the models stay unset, which is different from an empty list. A value
    // that is there but is no array is reported as a type mismatch, not replaced by a default.
    if (const auto models = decoder.optionalMember(QStringLiteral("models"))) {
        if (!models->json().is_array())
            models->typeMismatch("Array");
        std::vector<VornModelRow> rows;
        for (size_t i = 0; i < models->count(); ++i)
            rows.push_back(VornModelRow::decode(models->element(i)));
        config.models = std::move(rows);
    }
    return config;
}

QByteArray VornUIConfig::data() const
{
    Ordered labels = Ordered::object();
    for (const auto &[name, label] : tools)
        labels[name.toStdString()] = text(label);
    Ordered json{{"tools", std::move(labels)}, {"plan", text(plan)}, {"default_tier", text(defaultTier)}};
    // Written only when set, so that "no list" and "an empty list" stay distinct when the bytes
    // are decoded again.
    if (models) {
        Ordered rows = Ordered::array();
        for (const VornModelRow &row : *models)
            rows.push_back(rowJSON(row));
        json["models"] = std::move(rows);
    }
    return bytes(json);
}

// Goes by the section where a row has one: section "main" with family "other" is left out, while a
// row with no section and family "other" is in. Locked rows are included. The result holds copies
// in catalogue order and is empty when no models were sent.
std::vector<VornModelRow> VornUIConfig::otherRows() const
{
    std::vector<VornModelRow> rows;
    for (const VornModelRow &row : models.value_or(std::vector<VornModelRow>{}))
        if (row.filingName() == u"other")
            rows.push_back(row);
    return rows;
}

std::optional<VornModelRow> VornUIConfig::pinnableRow(const QString &id) const
{
    // The id alone does not end the search. A row with the right id that is locked or names no
    // model is passed over, and a later row with the same id can still match.
    for (const VornModelRow &row : otherRows())
        if (row.id == id && row.isPinnable())
            return row;
    return std::nullopt;
}

QString VornModelChoiceCopy::trimmedHorizontally(const QString &text)
{
    // Tabs and the space separators (a no-break or an em space too); never a line break or a
    // carriage return, which stay part of their line: the kit's own rule for blank ends.
    return VornAPIKit::trimmedHorizontal(text);
}

// A blank slug counts as none. Otherwise the last non-empty part of the id is used: "org/name/"
// gives "name". An id made of slashes only has no such part and is returned whole.
QString VornDeviceModel::displayName() const
{
    if (slug) {
        const QString trimmed = VornModelChoiceCopy::trimmedHorizontally(*slug);
        if (!trimmed.isEmpty())
            return trimmed;
    }
    const QStringList pieces = id.split(u'/', Qt::SkipEmptyParts);
    if (!pieces.isEmpty())
        return pieces.last();
    return id;
}

std::optional<QUrl> VornModelChoiceCopy::normalizedBase(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QString address = trimmedHorizontally(*text);
    // Slashes go first, or an address ending in "/v1/" would not be seen to end in "/v1". An
    // address of nothing but slashes ends up empty and is refused below.
    while (address.endsWith(u'/'))
        address.chop(1);
    if (address.endsWith(QStringLiteral("/v1")))
        address.chop(3);
    if (address.isEmpty())
        return std::nullopt;
    const QUrl url(address, QUrl::StrictMode);
    // A host and port typed without a scheme fail here: in "localhost:1234" the part before the
    // colon is read as the scheme, which leaves no host.
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace OxbaneStudio
