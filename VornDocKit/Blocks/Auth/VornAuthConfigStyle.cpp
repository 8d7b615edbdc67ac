/*
 * Turns the raw provider, session, roles and default role of an auth block into the finished
 * values a card can show. resolve settles the provider first because its label is looked up from
 * the result, gathers the roles next, and builds the spoken sentence last from the fields already
 * filled. Nothing is kept between calls but one constant label table, so equal inputs give equal
 * styles.
 */
#include "VornDocKit/Blocks/Auth/VornAuthConfigStyle.h"

#include "VornDocKit/Primitives/VornDocCardWords.h"

namespace VornDocKit {

const QList<std::pair<QString, QString>>& VornAuthConfigStyle::providerLabels()
{
    static const QList<std::pair<QString, QString>> labels{{QStringLiteral("email"), QStringLiteral("Email")},
                                                           {QStringLiteral("oauth"), QStringLiteral("OAuth")},
                                                           {QStringLiteral("api-key"), QStringLiteral("API key")},
                                                           {QStringLiteral("token"), QStringLiteral("Token")}};
    return labels;
}

std::optional<QString> VornAuthConfigStyle::labelOf(const QString& word)
{
    for (const auto& [key, label] : providerLabels())
        if (key == word) return label;
    return std::nullopt;
}

QString VornAuthConfigStyle::providerWord(const std::optional<QString>& provider)
{
    QString word = VornDocCardWords::word(provider).toLower();
    // Folding comes after lower-casing, so API_KEY becomes api-key; a word outside the table, such
    // as saml, becomes email.
    if (word == u"api_key" || word == u"apikey") word = QStringLiteral("api-key");
    return labelOf(word) ? word : defaultProvider();
}

std::optional<QString> VornAuthConfigStyle::trimmed(const std::optional<QString>& text) { return VornDocCardWords::present(text); }

VornAuthConfigStyle VornAuthConfigStyle::resolve(const std::optional<QString>& provider, const std::optional<QString>& session,
                                                 const QStringList& roles, const std::optional<QString>& defaultRole)
{
    VornAuthConfigStyle style;
    style.provider = providerWord(provider);
    // The dereference relies on providerWord returning a listed word, so defaultProvider must stay
    // in the label table.
    style.providerLabel = *labelOf(style.provider);
    style.providerRaw = VornDocCardWords::word(provider);
    if (style.providerRaw.isEmpty()) style.providerRaw = style.provider;
    style.session = trimmed(session);
    style.defaultRole = trimmed(defaultRole);
    QStringList taken;
    for (const QString& role : roles) {
        const QString name = VornDocCardWords::word(role);
        if (name.isEmpty() || taken.contains(name)) continue;
        taken << name;
        style.roles.append({name, style.defaultRole == name, true});
    }
    // Roles admin, member, admin with default guest give admin, member and an unlisted, default
    // guest; the second admin is skipped.
    if (style.defaultRole && !taken.contains(*style.defaultRole)) style.roles.append({*style.defaultRole, true, false});
    // Read after the default is appended, so a default role alone makes the card non-empty; the
    // provider does not count.
    style.isEmpty = !style.session && style.roles.isEmpty();

    QStringList parts{title() + VornDocCardWords::spokenSeparator() + style.providerLabel};
    if (style.session) parts << sessionKey() + u' ' + *style.session;
    if (!style.roles.isEmpty()) {
        QStringList names;
        for (const VornAuthRole& role : std::as_const(style.roles))
            names << (role.isDefault ? role.name + QStringLiteral(" (") + defaultMarker() + u')' : role.name);
        parts << rolesKey() + u' ' + names.join(QStringLiteral(", "));
    }
    style.accessibilityLabel = parts.join(QStringLiteral(", "));
    return style;
}

} // namespace VornDocKit
