#pragma once
// The listing card: an optional header with the language chip and the file path, and the source in a
// monospaced strip that scrolls sideways (lines never wrap), drawn as one text or, with highlighted
// lines, row by row on accent bands. Two cards, chosen by the reading style. Other blocks build on it:
// the code editor draws its listing with it and numbers its gutter with `lines`.
#include "VornDocKit/Blocks/Code/VornCodeStyle.h"

#include <QColor>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

namespace VornDocKit {

struct VornDocEnvironment;
class VornDocChip;
class VornDocLineLimitedText;

// The source drawn line by line, only the lines in view; its size is the longest line by the line count,
// with the paddings around. Selectable with the pointer; Ctrl+C copies, Ctrl+A selects all.
class VornCodeListing final : public QWidget {
public:
    using Color = std::function<QColor(const VornDocEnvironment& environment)>;

    explicit VornCodeListing(QWidget* parent = nullptr);

    void setContent(const QString& source, const VornCodeStyle& style, const QSet<int>& highlightedLines, Color ink);
    // What is drawn, one entry per line.
    const QStringList& drawnLines() const { return lines_; }
    bool isHighlighted(int lineNumber) const { return style_.highlights && highlighted_.contains(lineNumber); }
    // A line's box (its band, when highlighted) in widget coordinates; `index` counts from 0.
    QRectF lineRect(int index) const;
    QColor inkColor() const;
    QString selectedText() const;
    void selectAll();
    QSize sizeHint() const override { return size_; }
    QSize minimumSizeHint() const override { return size_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Position {
        int line = 0;
        int column = 0;
        friend auto operator<=>(const Position&, const Position&) = default;
    };
    Position positionAt(QPointF point) const;
    qreal xOf(int line, int column) const;
    double pitch() const;

    QStringList lines_;
    VornCodeStyle style_;
    QSet<int> highlighted_;
    Color ink_;
    QFont font_;
    double lineHeight_ = 0;
    double ascent_ = 0;
    double contentWidth_ = 0;
    QSize size_;
    std::optional<Position> anchor_;
    Position cursor_;
};

class VornCode : public QWidget {
    Q_OBJECT
public:
    struct Props {
        QString source;
        std::optional<QString> language;
        std::optional<QString> path;
        QSet<int> highlightedLines;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornCode(Props props, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornCodeStyle style() const;

    // The lines of a text: split at every line feed, empty pieces kept, one empty last piece dropped.
    static QStringList lines(const QString& text);

    QWidget* header() const { return header_; }
    VornDocChip* languageChip() const { return chip_; }
    VornDocLineLimitedText* pathLabel() const { return path_; }
    QWidget* card() const { return card_; }
    QScrollArea* strip() const { return strip_; }
    VornCodeListing* listing() const { return listing_; }
    // The header's rule in the dorIdu card.
    QWidget* rule() const { return rule_; }

protected:
    bool event(QEvent* event) override;

private:
    void refresh();

    Props props_;
    VornDocReadingStyle drawnReading_ = VornDocReadingStyle::standard;
    QWidget* header_;
    VornDocChip* chip_;
    VornDocLineLimitedText* path_;
    QWidget* card_;
    QWidget* rule_;
    QScrollArea* strip_;
    VornCodeListing* listing_;
};

} // namespace VornDocKit
