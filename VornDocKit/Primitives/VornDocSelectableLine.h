#pragma once
// One line of selectable text cut in the middle when it is wider than its place (a path keeps both its
// ends), or at its end when asked. What is copied is the authored text: a selection across the ellipsis
// copies the hidden part with it, and Select All takes the whole line.
#include <QLabel>

namespace VornDocKit {

class VornDocSelectableLine final : public QLabel {
public:
    VornDocSelectableLine(QString text, const QFont& font, QWidget* parent = nullptr);

    void setFullText(QString text);
    // Where a line too wide is cut: in the middle (the default) or at its end (Qt::ElideRight).
    void setElideMode(Qt::TextElideMode mode);
    const QString& fullText() const { return full_; }
    // The authored text behind the current selection.
    QString selectedFullText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void elide();

    QString full_;
    // The shown text is full_.left(head_) + "…" + full_.right(tail_) when elided.
    Qt::TextElideMode mode_ = Qt::ElideMiddle;
    bool elided_ = false;
    qsizetype head_ = 0;
    qsizetype tail_ = 0;
};

} // namespace VornDocKit
