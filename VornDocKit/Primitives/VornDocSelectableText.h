#pragma once
// A record of text shown exactly as written (an output, a stylesheet): one monospaced text that wraps at
// the width it is given, anywhere when a word is longer than the line, grows to show every line and can
// be selected and copied. It is never read as markup and never edited.
#include <QTextEdit>

namespace VornDocKit {

class VornDocSelectableText final : public QTextEdit {
public:
    // `lineSpacing` is added between lines, in points.
    VornDocSelectableText(const QString& text, const QFont& font, double lineSpacing = 0, QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace VornDocKit
