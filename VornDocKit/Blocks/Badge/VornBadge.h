#pragma once
// The `::badge` status pill: a short word on a translucent tint of its own colour. The style trims the
// value and reads the colour word; an unknown word inherits the page's accent, so a tint never
// disappears, and a blank value still draws an empty pill. The chip itself is reusable: the recipient
// picker's head draws one in the page's accent.
#include "Platform/ViewKit/AccessibleControl.h"
#include "Platform/ViewKit/Shapes.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <functional>
#include <optional>

namespace VornDocKit {

namespace VornBadgeMetrics {
inline constexpr qreal paddingHorizontal = 10;
inline constexpr qreal paddingVertical = 4;
inline constexpr qreal fillAlpha = 0.15;
} // namespace VornBadgeMetrics

struct VornBadgeStyle {
    QString value;
    bool isEmpty = true;
    bool usesColorWord = false;
    QString colorWord;
    QString accessibilityLabel;

    static inline const QString label = QStringLiteral("Badge");
    static inline const QString accentWord = QStringLiteral("accent");

    static VornBadgeStyle resolve(const QString& value, const std::optional<QString>& color);
    friend bool operator==(const VornBadgeStyle&, const VornBadgeStyle&) = default;
};

// The pill: the text in `font` and `tint`, padded, on `shape` filled with the tint at `fillOpacity`. Its
// size follows the text and the paddings; offered more width, it draws at the leading edge.
class VornBadgeChip : public QWidget {
    Q_OBJECT
public:
    struct Props {
        QString text;
        // Resolved where drawn, so the tint follows the scheme and the page's theme.
        std::function<QColor(const QWidget*)> tint;
        QFont font = defaultFont();
        qreal horizontalPadding = VornBadgeMetrics::paddingHorizontal;
        qreal verticalPadding = VornBadgeMetrics::paddingVertical;
        qreal fillOpacity = VornBadgeMetrics::fillAlpha;
        // None: a capsule.
        std::optional<std::function<Platform::ViewKit::Shape(const QWidget*)>> shape;
    };
    // The caption font at semibold.
    static QFont defaultFont();

    explicit VornBadgeChip(Props props, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }
    QColor tint() const;
    Platform::ViewKit::Shape shape() const;
    // Where the pill is drawn.
    QRect chipRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize measured() const;
    Props props_;
    QSize size_;
};

// The badge is its own chip, drawn in the badge's tint and the theme's chip shape.
class VornBadge : public VornBadgeChip, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    struct Props {
        QString value;
        std::optional<QString> color;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornBadge(Props props, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }
    VornBadgeStyle style() const { return VornBadgeStyle::resolve(props_.value, props_.color); }

    // The tint of a resolved colour word, or the theme's accent, in the scheme `widget` is drawn in.
    static QColor tint(const VornBadgeStyle& style, const QWidget* widget);
    // As drawn here.
    using VornBadgeChip::tint;
    // A capsule from a chip radius of 100, else a rounded rectangle of that radius.
    static Platform::ViewKit::Shape shape(const QWidget* widget);

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return style().accessibilityLabel; }

private:
    Props props_;
};

} // namespace VornDocKit
