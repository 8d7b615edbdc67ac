/*
 * Turns a chrome role or a palette slot into a colour to paint with. The two style types take the
 * chrome and the scheme from a VornDocEnvironment, either passed in or looked up from a widget. An
 * installed theme answers for roles and slots alike and the scheme then plays no part. Without a
 * theme, roles go to the system palette of the scheme, while slots go to the built-in light or
 * dark palette. The named themes and chromes are function-local statics, so the references handed
 * out stay valid while the program runs.
 */
#include "VornDocKit/VornChrome.h"

#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QPainter>

namespace VornDocKit {

using Platform::ViewKit::Scheme;

namespace {

// Both tables are indexed by the enum's number, so their order must match the enumerators in the
// header. A new enumerator needs its name at the same position and a larger array size.
constexpr std::array<const char16_t*, 9> roleNames{u"ground", u"raised",    u"window",  u"field",   u"bar",
                                                   u"overlay", u"separator", u"docCard", u"docInset"};
constexpr std::array<const char16_t*, 10> slotNames{u"background", u"surface", u"surfaceSolid", u"surfaceAlt",
                                                    u"text",       u"muted",   u"faint",        u"border",
                                                    u"accent",     u"accentSoft"};

QColor systemColor(QPalette::ColorRole role, Scheme scheme) { return SystemChrome::palette(scheme).color(role); }

} // namespace

// The cast value indexes the table without a range check, so the role must be a declared
// enumerator: bar is number 4 and gives "bar".
QString rawValue(VornChromeRole role) { return QString::fromUtf16(roleNames[std::size_t(role)]); }
QString rawValue(VornChromeSlot slot) { return QString::fromUtf16(slotNames[std::size_t(slot)]); }

// Searches by comparing with rawValue, so each name that function writes reads back to the same
// role. The match is exact and case-sensitive: "docCard" is found, "doccard" and an empty string
// give nullopt.
std::optional<VornChromeRole> vornChromeRole(const QString& raw)
{
    for (VornChromeRole role : allVornChromeRoles)
        if (raw == rawValue(role)) return role;
    return std::nullopt;
}

std::optional<VornChromeSlot> vornChromeSlot(const QString& raw)
{
    for (VornChromeSlot slot : allVornChromeSlots)
        if (raw == rawValue(slot)) return slot;
    return std::nullopt;
}

const VornChromePalette::RGBA& slotOf(const VornChromePalette& p, VornChromeSlot slot)
{
    switch (slot) {
    case VornChromeSlot::background: return p.background;
    case VornChromeSlot::surface: return p.surface;
    case VornChromeSlot::surfaceSolid: return p.surfaceSolid;
    case VornChromeSlot::surfaceAlt: return p.surfaceAlt;
    case VornChromeSlot::text: return p.text;
    case VornChromeSlot::muted: return p.muted;
    case VornChromeSlot::faint: return p.faint;
    case VornChromeSlot::border: return p.border;
    case VornChromeSlot::accent: return p.accent;
    case VornChromeSlot::accentSoft: return p.accentSoft;
    }
    // Reached only by a number cast to the enum that matches no enumerator. With no default label
    // in the switch, a compiler can still warn when a new slot has no case.
    return p.background;
}

// Ground and window share the palette's background, and raised takes surfaceSolid rather than
// surface, which may be translucent. The reference points into this theme, so the theme must
// outlive its use.
const VornChromePalette::RGBA& VornChromeTheme::value(VornChromeRole role) const
{
    switch (role) {
    case VornChromeRole::ground: return chrome.background;
    case VornChromeRole::raised: return chrome.surfaceSolid;
    case VornChromeRole::window: return chrome.background;
    case VornChromeRole::field: return field;
    case VornChromeRole::bar: return bar;
    case VornChromeRole::overlay: return overlay;
    case VornChromeRole::separator: return chrome.border;
    case VornChromeRole::docCard: return docCard;
    case VornChromeRole::docInset: return docInset;
    }
    return chrome.background;
}

const VornChromeTheme& VornChromeTheme::darker()
{
    // The values are matched by position: the id, the ten palette slots in declaration order, then
    // field, bar, overlay, docCard and docInset. The {28, 28, 28, 1} entry is therefore the
    // overlay, and swapping two lines swaps colours without any compile error.
    static const VornChromeTheme theme{
        QStringLiteral("darker"),
        {{0, 0, 0, 1}, {10, 10, 10, 1}, {20, 20, 20, 1}, {255, 255, 255, 0.06}, {237, 237, 237, 1},
         {154, 154, 154, 1}, {102, 102, 102, 1}, {255, 255, 255, 0.1}, {46, 138, 216, 1}, {46, 138, 216, 0.18}},
        {0, 0, 0, 1},
        {10, 10, 10, 1},
        {28, 28, 28, 1},
        {20, 20, 20, 1},
        {10, 10, 10, 1}};
    return theme;
}

const VornChromeTheme& VornChromeTheme::vornDark()
{
    // The palette is copied from VornChromePalette::dark(), but the five extra colours are written
    // out. Field and docInset repeat its background and docCard repeats its surfaceSolid, so a
    // change to the dark palette has to be made here too if they are to stay equal.
    static const VornChromeTheme theme{QStringLiteral("vornDark"), VornChromePalette::dark(), {11, 17, 23, 1},
                                       {16, 24, 32, 1},           {27, 38, 51, 1},           {21, 30, 40, 1},
                                       {11, 17, 23, 1}};
    return theme;
}

const std::array<VornChromeTheme, 2>& VornChromeTheme::all()
{
    // Holds copies of the two themes, so an element equals darker() or vornDark() by value but has
    // a different address; compare with ==, not by pointer.
    static const std::array<VornChromeTheme, 2> themes{darker(), vornDark()};
    return themes;
}

QColor VornChrome::nsColor(VornChromeRole role, Scheme scheme) const
{
    if (theme) return theme->value(role).color();
    switch (role) {
    case VornChromeRole::ground:
    case VornChromeRole::field:
    case VornChromeRole::docInset: return systemColor(SystemChrome::textBackground, scheme);
    case VornChromeRole::raised:
    case VornChromeRole::bar:
    case VornChromeRole::overlay: return systemColor(SystemChrome::controlBackground, scheme);
    case VornChromeRole::window:
    case VornChromeRole::docCard: return systemColor(SystemChrome::windowBackground, scheme);
    case VornChromeRole::separator: return systemColor(SystemChrome::separator, scheme);
    }
    // A role outside the enum gives an invalid QColor, unlike VornChromeTheme::value, which falls
    // back to the background.
    return {};
}

const VornChromePalette& VornChrome::chromePalette(Scheme scheme) const
{
    // Both arms are const lvalues of the same type, so no palette is copied. With a theme the
    // reference points into this VornChrome and is valid only as long as it is; otherwise it
    // points to a static palette.
    return theme ? theme->chrome : VornChromePalette::resolve(scheme);
}

const VornChrome& VornChrome::system()
{
    // A default-constructed chrome has an empty theme, which is what selects the system colours
    // elsewhere.
    static const VornChrome chrome;
    return chrome;
}

const VornChrome& VornChrome::darker()
{
    static const VornChrome chrome{VornChromeTheme::darker()};
    return chrome;
}

const VornChrome& VornChrome::vornDark()
{
    static const VornChrome chrome{VornChromeTheme::vornDark()};
    return chrome;
}

QBrush VornChromeStyle::resolve(const VornDocEnvironment& environment) const
{
    const VornChrome& chrome = environment.vornChrome;
    // The theme is checked before the scheme is asked for, and the themed colour is the same one
    // nsColor would give. The QColor converts to a solid brush.
    if (chrome.theme) return chrome.theme->value(role).color();
    const Scheme scheme = environment.scheme();
    // The system arm differs from nsColor for ground, raised, bar and overlay: these follow the view
    // framework's grounds and materials rather than the named system colours.
    switch (role) {
    case VornChromeRole::ground: return systemColor(SystemChrome::backgroundStyle, scheme);
    case VornChromeRole::raised: return systemColor(SystemChrome::secondaryBackgroundStyle, scheme);
    case VornChromeRole::window:
    case VornChromeRole::docCard: return systemColor(SystemChrome::windowBackground, scheme);
    case VornChromeRole::field:
    case VornChromeRole::docInset: return systemColor(SystemChrome::textBackground, scheme);
    case VornChromeRole::bar: return systemColor(SystemChrome::barMaterial, scheme);
    case VornChromeRole::overlay: return systemColor(SystemChrome::regularMaterial, scheme);
    case VornChromeRole::separator: return systemColor(SystemChrome::separator, scheme);
    }
    return {};
}

// The environment looked up here is a temporary, which is fine because the brush is returned by
// value and keeps no reference into it.
QBrush VornChromeStyle::resolve(const QWidget* widget) const { return resolve(VornDocEnvironment::of(widget)); }

QColor VornChromeColorStyle::resolve(const VornDocEnvironment& environment) const
{
    const VornChrome& chrome = environment.vornChrome;
    const Scheme scheme = environment.scheme();
    // The index means nothing without its kind: 3 is the field role for one kind and the
    // surfaceAlt slot for the other. Build sources with Source::of so that the two agree. A role
    // goes through nsColor, so without a theme ground gives textBackground here, where
    // VornChromeStyle gives backgroundStyle.
    if (source.kind == Source::Kind::chrome)
        return slotOf(chrome.chromePalette(scheme), VornChromeSlot(source.index)).color();
    return chrome.nsColor(VornChromeRole(source.index), scheme);
}

QColor VornChromeColorStyle::resolve(const QWidget* widget) const { return resolve(VornDocEnvironment::of(widget)); }

size_t qHash(VornChromeStyle style, size_t seed) { return qHash(rawValue(style.role), seed); }

size_t qHash(VornChromeColorStyle style, size_t seed)
{
    const QString payload = style.source.kind == VornChromeColorStyle::Source::Kind::role
                                ? rawValue(VornChromeRole(style.source.index))
                                : rawValue(VornChromeSlot(style.source.index));
    // The kind is hashed along with the name, so a role and a slot would still differ if they ever
    // shared a name. Equal styles give equal hashes, as QHash requires.
    return qHashMulti(seed, quint8(style.source.kind), payload);
}

void paintChromeCard(QPainter& painter, const QRectF& rect, const VornDocEnvironment& environment)
{
    const Platform::ViewKit::Shape shape = environment.vornTheme.cardShape();
    // The fill goes first so that the outline lies on top of it. A theme's separator can be
    // translucent and then blends with the card: in darker, white at 0.1 over grey 20 comes out
    // near 44.
    shape.fill(painter, rect, VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(environment));
    shape.strokeInside(painter, rect, VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::separator)}.resolve(environment),
                       environment.vornTheme.borderW);
}

} // namespace VornDocKit
