/*
 * Turns raw slides into the cards a carousel draws and the labels it is read by. resolve calls
 * cardsOf first, which trims each slide, drops the blank ones and labels the rest, then walks the
 * kept cards once to count pictures and gather titles. Nothing is stored between calls, so equal
 * slides give an equal style.
 */
#include "VornDocKit/Blocks/Carousel/VornCarouselStyle.h"

#include <QStringList>

namespace VornDocKit {

namespace {

// Trimmed of white space and line breaks; blank counts as absent.
std::optional<QString> kept(const std::optional<QString>& text)
{
    if (!text) return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

} // namespace

QString VornCarouselStyle::accessibilityLabelOf(const std::optional<QString>& alt, const std::optional<QString>& title, int index)
{
    if (const auto trimmedAlt = kept(alt)) return *trimmedAlt;
    // Returned as given, without trimming: cardsOf has already turned a blank title into an absent
    // one before it gets here.
    if (title) return *title;
    // Widened to 64 bits before adding, so the largest int cannot overflow; index 0 reads "Slide
    // 1".
    return QStringLiteral("Slide ") + QString::number(qint64(index) + 1);
}

QList<VornCarouselCard> VornCarouselStyle::cardsOf(const QList<VornCarouselSlide>& slides)
{
    QList<VornCarouselCard> cards;
    for (const VornCarouselSlide& slide : slides) {
        VornCarouselCard card;
        card.title = kept(slide.title);
        card.body = slide.body.trimmed();
        card.image = kept(slide.image);
        // The alt alone keeps nothing: it only labels a picture.
        if (!card.title && !card.image && card.body.isEmpty()) continue;
        card.alt = kept(slide.alt);
        // Taken before the append, so it is the card's own position: slides A, blank, B give
        // indexes 0 and 1.
        card.index = static_cast<int>(cards.size());
        card.accessibilityLabel = accessibilityLabelOf(card.alt, card.title, card.index);
        cards.append(std::move(card));
    }
    return cards;
}

VornCarouselStyle VornCarouselStyle::resolve(const QList<VornCarouselSlide>& slides)
{
    VornCarouselStyle style;
    style.cards = cardsOf(slides);
    style.isEmpty = style.cards.isEmpty();
    QStringList titles;
    for (const VornCarouselCard& card : style.cards) {
        if (card.hasImage()) ++style.imageCount;
        if (card.title) titles << *card.title;
    }
    // The untitled count has no singular: one card reads "1 slides".
    if (!titles.isEmpty()) style.accessibilityLabel = titles.join(QStringLiteral(", "));
    else if (!style.cards.isEmpty()) style.accessibilityLabel = QString::number(style.cards.size()) + QStringLiteral(" slides");
    return style;
}

} // namespace VornDocKit
