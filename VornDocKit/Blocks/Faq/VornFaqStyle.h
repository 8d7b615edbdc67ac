#pragma once
// What the FAQ accordion decides before it draws: how many rows, whether there is a card at all, where
// the rules go, how a row is keyed and what its hint says. Pure.
#include <QString>

namespace VornDocKit {

namespace VornFaqMetrics {
inline constexpr qreal paddingHorizontal = 14;
inline constexpr qreal cornerRadius = 10;
inline constexpr qreal questionPaddingVertical = 12;
inline constexpr qreal answerPaddingTop = 6;
inline constexpr qreal answerPaddingBottom = 12;
// The disclosure indicator's square and its gap to the question.
inline constexpr qreal indicatorSide = 12;
inline constexpr qreal indicatorSpacing = 8;
} // namespace VornFaqMetrics

struct VornFaqItem {
    QString question;
    QString answer;
    const QString& id() const { return question; }
    friend bool operator==(const VornFaqItem&, const VornFaqItem&) = default;
};

struct VornFaqStyle {
    int count = 0;
    bool showsCard = false;

    // A negative count is none.
    static VornFaqStyle resolve(qsizetype count);
    // A rule separates two rows and never follows the last.
    bool showsRule(qsizetype after) const { return after >= 0 && after < qsizetype(count) - 1; }
    // The row's position in decimal, the unit separator, the question: two equal questions are two rows.
    static QString rowKey(qsizetype index, const VornFaqItem& item);
    static QString hint(bool isExpanded);

    friend bool operator==(const VornFaqStyle&, const VornFaqStyle&) = default;
};

} // namespace VornDocKit
