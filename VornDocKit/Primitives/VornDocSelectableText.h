#pragma once
// A record of text shown exactly as written (an output, a stylesheet): one monospaced text that wraps at
// the width it is given, anywhere when a word is longer than the line, grows to show every line and can
// be selected and copied. It is never read as markup and never edited.
#include <QTextEdit>

#include <array>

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
    void paintEvent(QPaintEvent* event) override;

private:
    // The heights at the last widths asked for, for the document as of `revision_`: a layout pass asks the
    // same few widths over and over, and each new width lays the whole document out again.
    mutable std::array<std::pair<int, int>, 4> heights_{{{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}};
    mutable std::size_t nextHeight_ = 0;
    mutable int revision_ = -1;
};

} // namespace VornDocKit
