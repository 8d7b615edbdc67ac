#pragma once
// Plain text wrapped to its width on at most a given number of lines, the last one cut with an ellipsis
// when more would follow: the names rows and captions that must not grow a card without bound.
#include "VornDocKit/Primitives/VornDocInk.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>

namespace VornDocKit {

class VornDocLineLimitedText final : public QWidget {
public:
    // `elide` says where the last line is cut: a path keeps its ends (Qt::ElideMiddle).
    VornDocLineLimitedText(QString text, QFont font, int lineLimit, Ink ink, Qt::TextElideMode elide = Qt::ElideRight,
                           QWidget* parent = nullptr);

    void setText(QString text);
    void setFont(const QFont& font);
    const QString& text() const { return text_; }
    // The lines as drawn at `width`: at most the limit, the last one elided when text is left over.
    QStringList lines(int width) const;
    // The same for any text, for views that paint such text themselves.
    static QStringList linesOf(const QString& text, const QFont& font, int lineLimit, Qt::TextElideMode elide, int width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Drops what was measured for the old text or font.
    void forget();

    QString text_;
    QFont font_;
    int lineLimit_;
    Ink ink_;
    Qt::TextElideMode elide_;
    // The lines at the last widths asked for: a layout pass asks the same few widths again and again, and
    // the paint asks the last one once more.
    mutable std::array<std::pair<int, QStringList>, 4> kept_{{{-1, {}}, {-1, {}}, {-1, {}}, {-1, {}}}};
    mutable std::size_t nextKept_ = 0;
    // The width of the text on one line, once measured.
    mutable qreal advance_ = -1;
};

} // namespace VornDocKit
