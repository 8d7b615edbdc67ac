/*
 * Checks and shapes what is sent for an app's rows and its end users, and reads the matching
 * replies. The outgoing side validates first and throws VornError with status 400 on a bad value,
 * so a caller gets either a complete result or none. The decoders keep no state: each wraps its
 * JSONDecoder in a WireReader and builds the record at once, with both row lists read by one
 * shared helper.
 */
#include "VornAPIKit/Models/AppDataRecords.h"

#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Models/AppBackendRules.h"
#include "VornAPIKit/Models/WireRecord.h"

#include <QRegularExpression>

namespace VornAPIKit {

namespace {

// Anchored, so a pattern never matches only part of the text.
bool wholeMatch(const QRegularExpression &pattern, const QString &text)
{
    // `hasMatch` adds no anchors of its own: each pattern passed in starts with \A and ends with
    // \z, and a new one needs them too.
    return pattern.match(text).hasMatch();
}

QList<JSONValue> valuesIn(const WireReader &r, const char *key)
{
    QList<JSONValue> values;
    if (!r.has(key))
        return values;
    const JSONDecoder array = r.at(key);
    // Elements are kept in array order and with no check of their type.
    for (size_t index = 0; index < array.count(); ++index)
        values.append(JSONValue::decode(array.element(index)));
    return values;
}

} // namespace

QueryPairs AppDataQuery::pairs() const
{
    static const QRegularExpression sortPattern(
        QStringLiteral("\\A[-+]?[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?\\z"));
    // The sort is checked first, so a bad sort is refused before a bad limit; the items themselves
    // are the backend's page-request items (same order, trimming and limit rule).
    if (sort) {
        // Only this trimmed copy is checked; the call below gets `sort` as it was given.
        // "-created_at" and "data.price" pass, while "a.b.c" is refused for its second dot.
        const QString trimmed = trimmedHorizontal(*sort);
        if (!trimmed.isEmpty() && !wholeMatch(sortPattern, trimmed))
            throw VornError::rejected(400, QStringLiteral("invalid_sort"));
    }
    return AppBackendRules::query(filter, sort, limit, cursor);
}

QString AppDataQuery::filterFrom(const QList<std::pair<QString, QString>> &pairs)
{
    static const QRegularExpression keyPattern(
        QStringLiteral("\\A[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?(>=|<=|!=|>|<|=)?\\z"));
    static const QRegularExpression endsWithOperator(QStringLiteral("(>=|<=|!=|>|<|=)\\z"));
    QStringList clauses;
    // ("age>=", "18") and ("name", "Ann") give "age>=18,name=Ann". A comma in a value would read
    // as the start of another clause. No pairs give an empty text.
    for (const auto &[key, value] : pairs) {
        const QString trimmed = trimmedHorizontal(key);
        if (!wholeMatch(keyPattern, trimmed) || value.contains(u','))
            throw VornError::rejected(400, QStringLiteral("invalid_filter"));
        clauses.append(trimmed + (endsWithOperator.match(trimmed).hasMatch() ? QString() : QStringLiteral("=")) + value);
    }
    return clauses.join(u',');
}

AppDataPage AppDataPage::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    std::optional<QString> cursor;
    if (const std::optional<nlohmann::json> next = r.find("next_cursor"); next && next->is_string())
        cursor = r.optionalText("next_cursor");
    return {valuesIn(r, "rows"), std::move(cursor)};
}

AppAggregateRows AppAggregateRows::decode(const JSONDecoder &decoder)
{
    return {valuesIn(WireReader(decoder), "rows")};
}

AppComputeValue AppComputeValue::decode(const JSONDecoder &decoder)
{
    // Null is a value here: only a missing key fails.
    return {JSONValue::decode(WireReader(decoder).at("value"))};
}

AppDeletedBody AppDeletedBody::decode(const JSONDecoder &decoder)
{
    return {JSONValue::decode(WireReader(decoder).at("deleted"))};
}

AppUser AppUser::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // `id` and `email` are read without a fallback; a missing "verified" counts as not verified.
    return {r.text("id"), r.text("app_id", QString()), r.text("email"), r.flag("verified", false),
            r.optionalText("created_at")};
}

nlohmann::ordered_json AppUser::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("email", email)
        .flag("verified", verified)
        .text("app_id", appId)
        .text("created_at", createdAt)
        .done();
}

size_t qHash(const AppUser &user, size_t seed)
{
    // An absent `createdAt` and an empty one both hash as an empty text, so the closing bool tells
    // them apart.
    return qHashMulti(seed, user.id, user.appId, user.email, user.verified, user.createdAt.value_or(QString()),
                      bool(user.createdAt));
}

AppAuthMe AppAuthMe::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // With no readable user, `signedIn` rests on `member` alone.
    return {r.tolerantRecord<AppUser>("user"), r.flag("member", false), r.optionalText("user_id")};
}

AppUserEnvelope AppUserEnvelope::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).record<AppUser>("user")};
}

AppSentBody AppSentBody::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).optionalFlag("sent")};
}

QString AppUserRules::normalisedEmail(const QString &email)
{
    return trimmedHorizontal(email).toLower();
}

JSONValue AppUserRules::registerBody(const QString &email, const QString &password, const std::optional<QString> &share)
{
    static const QRegularExpression emailPattern(QStringLiteral("\\A[^\\s@]+@[^\\s@]+\\.[^\\s@]+\\z"),
                                                 QRegularExpression::UseUnicodePropertiesOption);
    const QString address = normalisedEmail(email);
    if (!wholeMatch(emailPattern, address))
        throw VornError::rejected(400, QStringLiteral("email_invalid"));
    if (graphemeCount(password) < passwordMin)
        throw VornError::rejected(400, QStringLiteral("password_too_short"));
    JSONValue::Object body{{QStringLiteral("email"), address}, {QStringLiteral("password"), password}};
    // An empty share is left out, just like an absent one.
    if (share && !share->isEmpty())
        body[QStringLiteral("share")] = *share;
    return JSONValue(std::move(body));
}

JSONValue AppUserRules::loginBody(const QString &email, const QString &password)
{
    return JSONValue::object({{QStringLiteral("email"), normalisedEmail(email)}, {QStringLiteral("password"), password}});
}

JSONValue AppUserRules::verifyBody(const QString &code)
{
    const QString trimmed = trimmedHorizontal(code);
    // Counted in code points, because a numeral outside the basic plane takes two UTF-16 units and
    // would count twice. The numerals are sent as typed, not turned into ASCII digits.
    const QList<uint> characters = trimmed.toUcs4();
    const bool sixNumerals = characters.size() == 6
        && std::all_of(characters.begin(), characters.end(), [](uint c) { return QChar::isNumber(char32_t(c)); });
    if (!sixNumerals)
        throw VornError::rejected(400, QStringLiteral("code_invalid"));
    return JSONValue::object({{QStringLiteral("code"), trimmed}});
}

} // namespace VornAPIKit
