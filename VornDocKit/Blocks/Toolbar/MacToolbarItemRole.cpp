/*
 * Sorts toolbar items into drawing roles and splits or shortens the texts that go with them. The
 * item list is walked once, front to back, and flags set by earlier texts and separators steer the
 * choice for later items, so a role holds only for that list and order. The chevron helpers write
 * a direction as a key and value pair, read it back from an item's options and turn it into a
 * symbol name.
 */
#include "VornDocKit/Blocks/Toolbar/MacToolbarItemRole.h"

#include "VornDocKit/Words.h"
#include "VorndocRender/generated/NativeRecords.h"

namespace VornDocKit {

using Role = MacToolbarItemRole;

QString caseName(MacToolbarItemRole role)
{
    // Indexed by the enumerator's integer value, so the names must stay in the enum's order: chip
    // is 0, title is 7.
    static const char* const names[] = {
        "chip",  "successButton", "circledButton", "circleMutedButton", "pill", "iconButton", "textButton",
        "title", "sectionHead",   "crumb",         "meta",              "detailTitle", "docMeta",
        "spacer", "separator",    "badge",         "dropdown",          "segmented",
    };
    return QString::fromLatin1(names[int(role)]);
}

namespace MacToolbarItemRoles {

namespace {
bool present(const std::optional<QString>& text) { return text && !text->isEmpty(); }
} // namespace

// Gives exactly one role per item, at the item's own position, so the two lists can be paired by
// index.
std::vector<MacToolbarItemRole> roles(const std::vector<VorndocRender::NativeToolbarItem>& items,
                                      VornDocReadingStyle readingStyle)
{
    std::vector<Role> roles;
    roles.reserve(items.size());
    bool textSeen = false;
    bool separatorSeen = false;
    const size_t count = items.size();
    const bool dorIdu = readingStyle == VornDocReadingStyle::dorIdu;
    for (size_t i = 0; i < count; ++i) {
        const auto& item = items[i];
        const QString& kind = item.kind;
        if (kind == u"spacer") roles.push_back(Role::spacer);
        else if (kind == u"separator") {
            roles.push_back(Role::separator);
            separatorSeen = true;
        } else if (kind == u"badge") roles.push_back(Role::badge);
        else if (kind == u"dropdown") roles.push_back(Role::dropdown);
        else if (kind == u"segmented") roles.push_back(Role::segmented);
        else if (kind == u"text") {
            // Only the first text can become a title, crumb or detail title. In a bar of button,
            // text, text, read in a style other than dorIdu, the first text is a crumb and the
            // second is meta.
            if (count == 1) roles.push_back(dorIdu ? Role::docMeta : Role::sectionHead);
            else if (textSeen) roles.push_back(Role::meta);
            else if (i == 0) roles.push_back(Role::title);
            else if (items.front().kind == u"button") roles.push_back(dorIdu ? Role::detailTitle : Role::crumb);
            else roles.push_back(Role::meta);
            textSeen = true;
        } else {
            const bool hasLabel = present(item.label);
            const bool hasIcon = present(item.icon);
            const QString style = item.style.value_or(QString());
            // The style is tested before label and icon. A success button without a label fails
            // its test and falls through to the icon rules.
            if (style == u"primary") roles.push_back(Role::chip);
            else if (style == u"success" && hasLabel) roles.push_back(Role::successButton);
            else if (style == u"circled") roles.push_back(Role::circledButton);
            else if (style == u"circle-muted") roles.push_back(Role::circleMutedButton);
            else if (hasIcon) roles.push_back(hasLabel && (i == count - 1 || separatorSeen) ? Role::pill : Role::iconButton);
            else roles.push_back(hasLabel ? Role::textButton : Role::iconButton);
        }
    }
    return roles;
}

std::optional<TwoLineText> twoLineText(const QString& text)
{
    const QStringList parts = text.split(u'\n');
    // The split keeps empty parts, so a trailing line break gives an empty second part and is
    // refused.
    if (parts.size() != 2 || parts[0].isEmpty() || parts[1].isEmpty()) return std::nullopt;
    return TwoLineText{parts[0], parts[1]};
}

QString chevronCarrier(const QString& direction) { return chevronCarrierKey + u'=' + direction; }

std::optional<QString> chevronDirection(const std::optional<QString>& options)
{
    if (!options || options->isEmpty()) return std::nullopt;
    QString tokens = *options;
    // Commas and spaces both separate pairs: "size=2, chevron=down" gives two tokens.
    tokens.replace(u',', u' ');
    for (const QStringView token : QStringView(tokens).split(u' ', Qt::SkipEmptyParts)) {
        // Split at the first "=", an empty part before it dropped: a pair is exactly two parts.
        const qsizetype equals = token.indexOf(u'=');
        // A pair without a key or a value is skipped and the search goes on.
        if (equals <= 0 || equals == token.size() - 1) continue;
        if (token.left(equals) != chevronCarrierKey) continue;
        const QStringView direction = trimSpacesAndTabs(token.mid(equals + 1));
        if (direction.isEmpty()) return std::nullopt;
        return direction.toString();
    }
    return std::nullopt;
}

std::optional<QString> chipChevronSymbol(const VorndocRender::NativeToolbarItem& item)
{
    const auto direction = chevronDirection(item.options);
    if (direction == u"down") return QStringLiteral("chevron.down");
    if (direction == u"up") return QStringLiteral("chevron.up");
    return std::nullopt;
}

QString detailTitle(const QString& text)
{
    const QString trimmed = trimSpacesAndTabs(text).toString();
    // Only the first " / " counts: "Team / Q3 / Plan" becomes "Q3 / Plan".
    const qsizetype separator = trimmed.indexOf(QStringLiteral(" / "));
    if (separator < 0) return trimmed;
    const QString head = trimmed.left(separator);
    if (head.isEmpty() || head.contains(u' ')) return trimmed;
    const QString tail = trimSpacesAndTabs(QStringView(trimmed).mid(separator + 3)).toString();
    return tail.isEmpty() ? trimmed : tail;
}

} // namespace MacToolbarItemRoles

} // namespace VornDocKit
