#pragma once
// The style pack a document is drawn with: accent colours, corner radii of each kind of surface, the
// card border and shadow, the font stacks and whether the hero ground is the flat accent. A plain value,
// built from a parsed document's theme and adjusted by a host's "--ws-" tokens; blocks read it from the
// document environment while they draw.
#include "Platform/ViewKit/Shapes.h"

#include <QColor>
#include <QMap>
#include <QString>

#include <optional>

namespace VorndocRender {
struct NativeTheme;
}

namespace VornDocKit {

struct VornTheme {
    // The card shadow: offset, blur radius and colour.
    struct ShadowSpec {
        qreal x = 0;
        qreal y = 0;
        qreal blur = 0;
        QColor color;
        friend bool operator==(const ShadowSpec&, const ShadowSpec&) = default;
    };
    // The ten chrome colours of the assistant's views, resolved where they are drawn (MacChrome.h).
    struct MacChrome;

    QString packId;
    QColor accent;
    QColor onAccent;
    QColor accentInkLight;
    QColor accentInkDark;
    qreal radiusCard = 0;
    qreal radiusBtn = 0;
    qreal radiusChip = 0;
    qreal radiusImg = 0;
    qreal borderW = 0;
    std::optional<ShadowSpec> cardShadow;
    bool heroBgIsFlat = false;
    std::optional<QString> fontDisplay;
    std::optional<QString> fontBody;
    qreal ctaRadius = 0;
    qreal controlRadius = 0;
    qreal featureCardRadius = 0;
    qreal detailsRadius = 0;
    qreal docPageRadius = 0;

    friend bool operator==(const VornTheme&, const VornTheme&) = default;

    // Every field; an absent call-to-action radius is the button radius, an absent feature-card or
    // document-page radius the card radius.
    static VornTheme make(QString packId, QColor accent, QColor onAccent, QColor accentInkLight, QColor accentInkDark,
                          qreal radiusCard, qreal radiusBtn, qreal radiusChip, qreal radiusImg, qreal borderW,
                          std::optional<ShadowSpec> cardShadow, bool heroBgIsFlat, std::optional<QString> fontDisplay,
                          std::optional<QString> fontBody, std::optional<qreal> ctaRadius, qreal controlRadius,
                          std::optional<qreal> featureCardRadius, qreal detailsRadius,
                          std::optional<qreal> docPageRadius);
    // The theme of a parsed document; colours that do not parse take the default pack's.
    static VornTheme fromNative(const VorndocRender::NativeTheme& native);

    // The kit's default pack, what a block sees where nobody set a theme.
    static const VornTheme& vornSimple();
    // The workspace product's accent; no block reads it.
    static const QString& vornspaceAccentHexString();
    static const QColor& vornspaceAccent();

    // A copy with a host's style tokens applied; unknown names and colours are ignored.
    VornTheme applying(const QMap<QString, QString>& tokens) const;

    Platform::ViewKit::Shape cardShape() const { return Platform::ViewKit::Shape::rounded(radiusCard); }
    Platform::ViewKit::Shape imageShape() const { return Platform::ViewKit::Shape::rounded(radiusImg); }
    Platform::ViewKit::Shape buttonShape() const { return shapeOfRadius(radiusBtn); }
    Platform::ViewKit::Shape chipShape() const { return shapeOfRadius(radiusChip); }
    Platform::ViewKit::Shape ctaShape() const { return shapeOfRadius(ctaRadius); }
    Platform::ViewKit::Shape controlShape() const { return shapeOfRadius(controlRadius); }
    // A capsule from 100 points up (stylesheets write 999 for "pill"), else a rounded rectangle.
    static Platform::ViewKit::Shape shapeOfRadius(qreal radius);

    // The first layer of a CSS box-shadow whose colour is rgba(...); none for anything else.
    static std::optional<ShadowSpec> parseShadow(QStringView text);
    // "0" or "<number>px" (not negative) in points; none for other units and unitless numbers.
    static std::optional<qreal> points(QStringView text);
};

} // namespace VornDocKit
