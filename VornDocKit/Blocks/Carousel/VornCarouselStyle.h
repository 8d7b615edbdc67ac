#pragma once
// What the carousel decides before it draws: which slides become cards (a slide with no title, no
// picture and no body is dropped, and the kept cards are numbered densely), what each picture and the
// whole block are read as, and whether the placard stands in. Pure.
#include <QList>
#include <QString>

#include <optional>

namespace VornDocKit {

namespace VornCarouselMetrics {
inline constexpr qreal cardSpacing = 12;
inline constexpr qreal padding = 12;
inline constexpr qreal cornerRadius = 10;
inline constexpr qreal imageCornerRadius = 8;
inline constexpr qreal contentSpacing = 8;
inline constexpr qreal imageAspect = 16.0 / 9.0;
inline constexpr qreal imagePointSize = 640;
inline constexpr int titleLevel = 3;
} // namespace VornCarouselMetrics

struct VornCarouselSlide {
    std::optional<QString> title;
    QString body;
    std::optional<QString> image;
    std::optional<QString> alt;
    friend bool operator==(const VornCarouselSlide&, const VornCarouselSlide&) = default;
};

struct VornCarouselCard {
    int index = 0;
    std::optional<QString> title;
    QString body;
    std::optional<QString> image;
    std::optional<QString> alt;
    QString accessibilityLabel;

    int id() const { return index; }
    bool hasTitle() const { return title.has_value(); }
    bool hasBody() const { return !body.isEmpty(); }
    bool hasImage() const { return image.has_value(); }
    friend bool operator==(const VornCarouselCard&, const VornCarouselCard&) = default;
};

struct VornCarouselStyle {
    QList<VornCarouselCard> cards;
    bool isEmpty = true;
    int imageCount = 0;
    QString accessibilityLabel;

    static inline const QString glyph = QStringLiteral("images");
    static inline const QString headSymbol = QStringLiteral("photo.on.rectangle");
    static inline const QString title = QStringLiteral("Carousel");
    static inline const QString emptyDetail = QStringLiteral("no slides");

    static VornCarouselStyle resolve(const QList<VornCarouselSlide>& slides);
    static QList<VornCarouselCard> cardsOf(const QList<VornCarouselSlide>& slides);
    // The picture's label: the alt when it is not blank, else the title, else "Slide <index + 1>".
    static QString accessibilityLabelOf(const std::optional<QString>& alt, const std::optional<QString>& title, int index);

    friend bool operator==(const VornCarouselStyle&, const VornCarouselStyle&) = default;
};

} // namespace VornDocKit
