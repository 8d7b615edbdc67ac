#pragma once
// One run of styled prose (a heading, a paragraph, a quote, a list item) laid out at the width it is
// given, as tall as its lines need and never cut. Links in it activate through the kit's one link rule;
// selectable prose can be selected with the pointer and copied. Prose of more than
// `VornDocProsePieces::bound` characters is laid out in pieces, each where it is drawn.
#include "VornDocKit/Blocks/Markdown/VornDocProsePieces.h"
#include "VornDocKit/Renderer/VornDocReadingStyle.h"

#include <QFont>
#include <QPalette>
#include <QTextLayout>
#include <QWidget>

#include <array>
#include <functional>
#include <limits>
#include <memory>

namespace VornDocKit {

struct VornDocEnvironment;

class VornDocProseText : public QWidget {
public:
    enum class Ink { primary, secondary };
    struct Style {
        QFont font;
        Ink ink = Ink::primary;
        // Extra space between lines, in points.
        double lineSpacing = 0;
        bool selectable = false;
        Qt::Alignment alignment = Qt::AlignLeft;
        // A colour of the caller's instead of the ink (a tile's copy pinned to black or white over its fill).
        std::function<QColor(const VornDocEnvironment& environment)> color;
    };

    VornDocProseText(VornDocAttributedText text, Style style, QWidget* parent = nullptr);
    ~VornDocProseText() override;

    // An authored body of the text blocks as laid-out text: hard-wrapped lines joined (VornDocSoftWrap),
    // then read as inline Markdown, code spans in the kit's code face; text that does not read stays as is.
    static VornDocAttributedText reflowedInline(const QString& text);
    // The same, then under the dorIdu look its two reading passes (code runs restyled, lone line breaks
    // softened), resolved in `environment`: the bodies of the callout and the summary.
    static VornDocAttributedText readingInline(const QString& text, bool dorIdu, const VornDocEnvironment& environment);

    // The text as read, line breaks as line feeds.
    QString plainText() const { return text_.text; }
    const VornDocAttributedText& attributedText() const { return text_; }
    const Style& style() const { return style_; }
    QString selectedText() const;
    // The href of the link at `point` (widget coordinates), empty where there is none.
    QString linkAt(QPoint point) const;
    // The href of the link of `text`, laid out in `layout`, at `local` (the layout's own coordinates);
    // `offset` is where the layout's text begins in `text`.
    static QString linkAt(const QTextLayout& layout, const VornDocAttributedText& text, QPointF local, qsizetype offset = 0);
    // The first line's ascent: where its baseline lies below the text's top.
    qreal firstAscent() const;
    // The pieces the text is laid out in (1 for text within the bound), and the most characters one
    // layout of it holds now.
    qsizetype pieceCount() const { return pieces_ ? pieces_->count() : 1; }
    qsizetype longestLayout() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The ink colour in the scheme in force here.
    QColor inkColor() const;
    // The colour of `ink` in `environment`, as prose draws it.
    static QColor inkColor(Ink ink, const VornDocEnvironment& environment);
    // Gives `layout` the text, its formats and the options prose lays out with, links in `linkColor` (when
    // valid) where they name no colour of their own; the text is shaped once however often its lines are
    // broken again.
    static void prepareLayout(QTextLayout& layout, const VornDocAttributedText& text, const QFont& font, Qt::Alignment alignment,
                              const QColor& linkColor);
    // Breaks `layout`'s lines at `width`, `lineSpacing` apart; returns their height and sets `natural`
    // to the widest line's text width.
    static qreal breakLines(QTextLayout& layout, qreal width, qreal lineSpacing, qreal* natural = nullptr);
    // The cursor position in `layout` nearest `local` (the layout's own coordinates).
    static int cursorIn(const QTextLayout& layout, QPointF local);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Lays the text out at `width` (content width) unless it already is; returns its height.
    qreal layOut(qreal width) const;
    // The height at `width`, from the last widths measured when it is one of them.
    qreal heightAt(qreal width) const;
    void rememberHeight(qreal width, qreal height) const;
    // Lines the text holds however wide it is laid out: one per paragraph.
    qsizetype paragraphCount() const;
    // Whether its lines sit where they do whatever width they are broken at, as long as none wraps.
    bool drawnFromTheLeft() const;
    int cursorAt(QPoint point) const;

    // Wide enough for any line to hold the whole paragraph.
    static constexpr qreal unboundedWidth = std::numeric_limits<int>::max() / 4;

    VornDocAttributedText text_;
    Style style_;
    // Text past the bound: its pieces, and no single layout.
    std::unique_ptr<VornDocProsePieces> pieces_;
    mutable std::unique_ptr<QTextLayout> layout_;
    mutable qreal laidOutWidth_ = -1;
    mutable qreal laidOutHeight_ = 0;
    mutable std::array<std::pair<qreal, qreal>, 4> heights_{{{-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}};
    mutable std::size_t nextHeight_ = 0;
    mutable qreal naturalWidth_ = -1;
    // The lines laid out are one per paragraph.
    mutable bool oneLineEach_ = false;
    bool hasLinks_ = false;
    QString pressedLink_;
    int selectionStart_ = -1;
    int selectionEnd_ = -1;
    bool dragging_ = false;
};

} // namespace VornDocKit
