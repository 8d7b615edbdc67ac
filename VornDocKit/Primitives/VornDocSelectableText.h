#pragma once
// A record of text shown exactly as written (an output, a stylesheet): one monospaced text that wraps at
// the width it is given, anywhere when a word is longer than the line, grows to show every line and can
// be selected and copied. It is never read as markup and never edited.
//
// One light widget: the text is laid out once per width (a layout per line of the text, kept for the
// last widths asked) and painted; selection by mouse and keyboard, copy by Ctrl+C or the context menu.
// Lines sit where a plain-text QTextEdit puts them, so the pictures are those of the text edit it replaces.
#include <QTextLayout>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

namespace VornDocKit {

class VornDocSelectableText final : public QWidget {
public:
    // `lineSpacing` is added under every line, in points.
    VornDocSelectableText(const QString& text, const QFont& font, double lineSpacing = 0, QWidget* parent = nullptr);
    ~VornDocSelectableText() override;

    const QString& text() const { return text_; }
    Qt::TextInteractionFlags textInteractionFlags() const { return Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard; }

    // The selection runs from the anchor to the cursor (either may come first); offsets are in `text()`.
    qsizetype anchorPosition() const { return anchor_; }
    qsizetype cursorPosition() const { return cursor_; }
    bool hasSelection() const { return anchor_ != cursor_; }
    qsizetype selectionStart() const { return std::min(anchor_, cursor_); }
    qsizetype selectionEnd() const { return std::max(anchor_, cursor_); }
    QString selectedText() const;
    void setSelection(qsizetype anchor, qsizetype cursor);
    void selectAll();
    void copy() const;

    // Where a character is drawn and which offset a point falls on, in the widget's coordinates at its width.
    QRect characterRect(qsizetype offset) const;
    qsizetype offsetAt(QPointF point) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // One line of the text (up to a line feed), its layout holding its wrapped lines at their places.
    struct Paragraph {
        qsizetype start = 0;
        qsizetype length = 0;
        std::unique_ptr<QTextLayout> layout;
    };
    struct Laid {
        int width = -1;
        int height = 0;
        std::vector<Paragraph> paragraphs;
    };

    const Laid& laidAt(int width) const;
    const Laid& laid() const { return laidAt(std::max(1, width())); }
    void dropLaid();
    // The paragraph holding `offset` (the one it ends when it sits on a line feed's place).
    std::size_t paragraphOf(const Laid& laid, qsizetype offset) const;
    QTextLine lineOf(const Laid& laid, qsizetype offset, std::size_t* paragraph) const;
    // Where a key's step (an enum of the source) takes the cursor from `from`.
    qsizetype moved(qsizetype from, int step) const;
    void moveCursor(qsizetype to, bool keepAnchor);
    void selectionChanged();

    QString text_;
    double lineSpacing_ = 0;
    qsizetype anchor_ = 0;
    qsizetype cursor_ = 0;
    // A left press began here and its drag moves the cursor.
    bool dragging_ = false;
    // The last two widths' layouts: a layout pass measures one width, then the width the widget gets.
    mutable std::array<std::unique_ptr<Laid>, 2> laid_;
    mutable std::size_t nextLaid_ = 0;
    // Heights at the last few widths asked for, without their layouts.
    mutable std::array<std::pair<int, int>, 4> heights_{{{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}};
    mutable std::size_t nextHeight_ = 0;
};

} // namespace VornDocKit
