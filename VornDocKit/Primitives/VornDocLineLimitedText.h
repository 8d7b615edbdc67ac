#pragma once
// Plain text wrapped to its width on at most a given number of lines, the last one cut with an ellipsis
// when more would follow: the names rows and captions that must not grow a card without bound.
#include "VornDocKit/Primitives/VornDocInk.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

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
    QString text_;
    QFont font_;
    int lineLimit_;
    Ink ink_;
    Qt::TextElideMode elide_;
};

} // namespace VornDocKit
