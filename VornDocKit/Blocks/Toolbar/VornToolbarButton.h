#pragma once
// The toolbar's glyph button: one mark on a 22-point disc, on a toolbar strip or a plain ground. Its
// label is never drawn: it is the tooltip (unless a separate help text is given) and the accessibility
// label. Every display decision is VornToolbarButtonStyle::resolve's; the disc draws without a button
// too (a menu's label, say).
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/VornIcon.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

namespace VornDocKit {

class VornPointingHand;

namespace VornToolbarMetrics {
inline constexpr qreal hitSize = 22;
inline constexpr qreal glyphSize = 10;
inline constexpr QFont::Weight glyphWeight = QFont::DemiBold;
inline constexpr qreal menuGlyphSize = 11;
inline constexpr QFont::Weight menuGlyphWeight = QFont::Bold;
inline constexpr qreal hoverAlpha = 0.1;
inline constexpr qreal disabledGlyphAlpha = 0.5;
inline constexpr qreal spacing = 4;
inline constexpr qreal pairSpacing = 2;
inline constexpr qreal stripSpacing = 10;
inline constexpr qreal stripPaddingHorizontal = 12;
inline constexpr qreal stripPaddingVertical = 8;
inline constexpr qreal stripGroundAlpha = 0.6;
inline constexpr qreal separatorHeight = 18;
inline constexpr qreal labelledIconSize = 14;
inline constexpr qreal labelledPaddingHorizontal = 10;
inline constexpr qreal labelledPaddingVertical = 5;
} // namespace VornToolbarMetrics

// What the mark is: a named icon of the kit, an authored icon word, or a host's own view.
struct VornToolbarGlyph {
    enum class Kind : quint8 { icon, glyph, custom };
    using HostView = std::function<QWidget*(QWidget* parent)>;

    Kind kind = Kind::glyph;
    VornIcon icon = VornIcon(0);
    QString word;
    HostView view;

    static VornToolbarGlyph ofIcon(VornIcon icon) { return {Kind::icon, icon, {}, {}}; }
    static VornToolbarGlyph glyph(QString word) { return {Kind::glyph, VornIcon(0), std::move(word), {}}; }
    static VornToolbarGlyph custom(HostView view) { return {Kind::custom, VornIcon(0), {}, std::move(view)}; }
};

struct VornToolbarButtonStyle {
    enum class Ground { strip, plain };
    enum class Role { normal, destructive };
    enum class Tint { primary, dimmed, onAccent, destructive };
    enum class Fill { raised, accent, clear };

    Tint tint = Tint::primary;
    Fill fill = Fill::raised;
    bool hoverable = true;
    bool interactive = true;
    bool isToggled = false;

    // None while interactive, else "disabled"; listed in the gallery, not attached to the button.
    std::optional<QString> accessibilityValue() const
    {
        return interactive ? std::nullopt : std::optional(QStringLiteral("disabled"));
    }

    // Disabled wins over toggled, toggled over the role; a disabled button keeps its ground's fill.
    static VornToolbarButtonStyle resolve(bool isEnabled, bool isToggled, Role role, Ground ground);
    friend bool operator==(const VornToolbarButtonStyle&, const VornToolbarButtonStyle&) = default;
};

inline constexpr std::array allToolbarGrounds{VornToolbarButtonStyle::Ground::strip, VornToolbarButtonStyle::Ground::plain};
inline constexpr std::array allToolbarRoles{VornToolbarButtonStyle::Role::normal, VornToolbarButtonStyle::Role::destructive};
QString rawValue(VornToolbarButtonStyle::Ground ground);
QString rawValue(VornToolbarButtonStyle::Role role);
QString caseName(VornToolbarButtonStyle::Tint tint);
QString caseName(VornToolbarButtonStyle::Fill fill);
// Exact, case-sensitive raw values only.
std::optional<VornToolbarButtonStyle::Ground> toolbarGround(const QString& rawValue);
std::optional<VornToolbarButtonStyle::Role> toolbarRole(const QString& rawValue);

// The disc: the mark in the tint, centred on a 22-point circle of the fill, with a faint ring over it
// while hovered.
class VornToolbarGlyphDisc : public QWidget {
    Q_OBJECT
public:
    struct Props {
        VornToolbarGlyph glyph;
        VornToolbarButtonStyle style = VornToolbarButtonStyle::resolve(true, false, VornToolbarButtonStyle::Role::normal,
                                                                       VornToolbarButtonStyle::Ground::strip);
        bool hovering = false;
        std::optional<qreal> glyphSize;
        std::optional<QFont::Weight> glyphWeight;
    };

    explicit VornToolbarGlyphDisc(Props props, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }

    // The mark's colour and the circle's, as drawn here.
    QColor tintColor() const;
    QColor fillColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildCustom();
    Props props_;
    QWidget* custom_ = nullptr;
};

class VornToolbarButton : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    struct Props {
        VornToolbarGlyph glyph;
        QString label;
        std::optional<QString> help;
        bool isEnabled = true;
        bool isToggled = false;
        VornToolbarButtonStyle::Role role = VornToolbarButtonStyle::Role::normal;
        VornToolbarButtonStyle::Ground ground = VornToolbarButtonStyle::Ground::strip;
        std::optional<QString> identifier;
        std::function<void()> action;
    };

    explicit VornToolbarButton(Props props, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }
    VornToolbarButtonStyle style() const;
    bool hovering() const { return hovering_; }
    VornToolbarGlyphDisc* disc() const { return disc_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override { return props_.label; }
    bool accessibleSelected() const override { return props_.isEnabled && props_.isToggled; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();
    void setHovering(bool hovering);
    void press();

    Props props_;
    VornToolbarGlyphDisc* disc_;
    VornPointingHand* hand_;
    bool hovering_ = false;
};

} // namespace VornDocKit
