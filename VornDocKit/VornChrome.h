#pragma once
// Window chrome: where a chrome colour is used (its role), the palette slots, named chrome themes a host
// may install, and the two styles blocks paint with. Without a theme the chrome follows the system's
// window colours of the scheme in force (SystemChrome.h); with one, every chrome colour is the theme's.
#include "VornDocKit/VornChromePalette.h"

#include <QBrush>
#include <QRectF>
#include <QColor>
#include <QHashFunctions>
#include <QString>

#include <array>
#include <optional>

class QWidget;

class QPainter;

namespace VornDocKit {

struct VornDocEnvironment;

enum class VornChromeRole : quint8 { ground, raised, window, field, bar, overlay, separator, docCard, docInset };
inline constexpr std::array allVornChromeRoles{
    VornChromeRole::ground, VornChromeRole::raised,    VornChromeRole::window,  VornChromeRole::field,
    VornChromeRole::bar,    VornChromeRole::overlay,   VornChromeRole::separator, VornChromeRole::docCard,
    VornChromeRole::docInset};
QString rawValue(VornChromeRole role);
std::optional<VornChromeRole> vornChromeRole(const QString& rawValue);

enum class VornChromeSlot : quint8 {
    background, surface, surfaceSolid, surfaceAlt, text, muted, faint, border, accent, accentSoft
};
inline constexpr std::array allVornChromeSlots{
    VornChromeSlot::background, VornChromeSlot::surface, VornChromeSlot::surfaceSolid, VornChromeSlot::surfaceAlt,
    VornChromeSlot::text,       VornChromeSlot::muted,   VornChromeSlot::faint,        VornChromeSlot::border,
    VornChromeSlot::accent,     VornChromeSlot::accentSoft};
QString rawValue(VornChromeSlot slot);
std::optional<VornChromeSlot> vornChromeSlot(const QString& rawValue);
// The palette field a slot names.
const VornChromePalette::RGBA& slotOf(const VornChromePalette& palette, VornChromeSlot slot);

// A named chrome theme: a palette and the five colours the palette has no slot for.
struct VornChromeTheme {
    QString id;
    VornChromePalette chrome;
    VornChromePalette::RGBA field;
    VornChromePalette::RGBA bar;
    VornChromePalette::RGBA overlay;
    VornChromePalette::RGBA docCard;
    VornChromePalette::RGBA docInset;

    friend bool operator==(const VornChromeTheme&, const VornChromeTheme&) = default;

    // The theme's colour for a role.
    const VornChromePalette::RGBA& value(VornChromeRole role) const;

    static const VornChromeTheme& darker();
    static const VornChromeTheme& vornDark();
    static const std::array<VornChromeTheme, 2>& all();
};

// The window chrome in force: a theme, or none for the system chrome.
struct VornChrome {
    std::optional<VornChromeTheme> theme;

    friend bool operator==(const VornChrome&, const VornChrome&) = default;

    bool isThemed() const { return theme.has_value(); }
    // A role as a fixed colour: the theme's, else the system colour the role stands for.
    QColor nsColor(VornChromeRole role, Platform::ViewKit::Scheme scheme) const;
    // The theme's palette, else the built-in palette of the scheme.
    const VornChromePalette& chromePalette(Platform::ViewKit::Scheme scheme) const;

    static const VornChrome& system();
    static const VornChrome& darker();
    static const VornChrome& vornDark();
};

// Paints a role of the chrome in force.
struct VornChromeStyle {
    VornChromeRole role;
    friend constexpr bool operator==(VornChromeStyle, VornChromeStyle) = default;
    QBrush resolve(const VornDocEnvironment& environment) const;
    QBrush resolve(const QWidget* widget) const;
};
inline constexpr VornChromeStyle vornGround{VornChromeRole::ground};
inline constexpr VornChromeStyle vornRaised{VornChromeRole::raised};
inline constexpr VornChromeStyle vornWindow{VornChromeRole::window};
inline constexpr VornChromeStyle vornField{VornChromeRole::field};
inline constexpr VornChromeStyle vornBar{VornChromeRole::bar};
inline constexpr VornChromeStyle vornOverlay{VornChromeRole::overlay};
inline constexpr VornChromeStyle vornHairline{VornChromeRole::separator};

// One colour of the chrome in force, by role or by palette slot, resolved where it is drawn.
struct VornChromeColorStyle {
    struct Source {
        enum class Kind : quint8 { role, chrome };
        Kind kind;
        quint8 index;
        static constexpr Source of(VornChromeRole r) { return {Kind::role, quint8(r)}; }
        static constexpr Source of(VornChromeSlot s) { return {Kind::chrome, quint8(s)}; }
        friend constexpr bool operator==(Source, Source) = default;
    };
    Source source;

    friend constexpr bool operator==(VornChromeColorStyle, VornChromeColorStyle) = default;
    QColor resolve(const VornDocEnvironment& environment) const;
    QColor resolve(const QWidget* widget) const;
};
size_t qHash(VornChromeStyle style, size_t seed = 0);
size_t qHash(VornChromeColorStyle style, size_t seed = 0);

// A card on the chrome: the theme's card shape filled with the card role and outlined inside with the
// separator role at the theme's border width.
void paintChromeCard(QPainter& painter, const QRectF& rect, const VornDocEnvironment& environment);

} // namespace VornDocKit
