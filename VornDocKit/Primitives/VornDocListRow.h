#pragma once
// The rows of a quiet list card (domains, crates, dependencies, app variables), painted by one view: each
// row a monospaced name on one line (with an optional badge or a quiet word beside it), an optional quiet
// line under it that wraps, and an optional run of tinted pills that never wraps. Each row is one spoken
// element reading its parts together. A line of a hundred thousand pills costs no widget and paints only
// what fits.
#include "VornDocKit/Primitives/VornDocChip.h"
#include "VornDocKit/Primitives/VornDocLabelText.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"
#include "VornDocKit/Primitives/VornDocTextLine.h"

#include <QStringList>

#include <optional>

namespace VornDocKit {

struct VornDocPillLook {
    double spacing = 4;
    double paddingHorizontal = 6;
    double paddingVertical = 2;
    double cornerRadius = 4;
    double tintAlpha = 0.14;
};

// A word set beside the name ("required"): semibold meta in the accent on the accent's wash.
struct VornDocListRowBadge {
    QString word;
    VornDocPillLook look;
    double spacing = 8;
};

struct VornDocListRowContent {
    QString name;
    std::optional<QString> detail;
    QStringList pills;
    std::optional<VornDocListRowBadge> badge;
    // A quiet monospaced word beside the name (a version), on the name's line.
    std::optional<QString> aside;
    double asideSpacing = 6;
};

// The rows, leading-aligned and spaced by `rowSpacing`; a row's lines are `lineSpacing` apart.
class VornDocListRows final : public VornDocPaintedView {
public:
    // Where a row and its parts are drawn at the present width, in the view's coordinates; a part the row
    // lacks has an empty box.
    struct Boxes {
        QRect row;
        QRect name;
        QRect badge;
        QRect aside;
        QRect detail;
        QRect pills;
    };

    VornDocListRows(const QList<VornDocListRowContent>& rows, double rowSpacing, double lineSpacing,
                    const VornDocPillLook& pillLook = {}, QWidget* parent = nullptr);

    const QList<VornDocListRowContent>& rows() const { return contents_; }
    Boxes boxes(qsizetype row) const;
    // The name as drawn now: cut at the end when its line is narrower than the name.
    QString shownName(qsizetype row) const;
    // The boxes of a row's pills that start within `width`, from the pills' top-left corner.
    QList<QRectF> pillRects(qsizetype row, qreal width) const;
    // The colours a row's badge is drawn in now.
    QColor badgeInk(qsizetype row) const;
    QColor badgeFill(qsizetype row) const;

    QAccessible::Role accessibleViewRole() const override { return QAccessible::Client; }

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    int preferredWidth() const override;
    int leastWidth() const override;

private:
    // What a row draws, shaped once when the rows are built.
    struct Row {
        VornDocTextLine name;
        VornDocTextLine aside;
        VornDocTextLine badge;
        std::optional<VornDocChip::Look> badgeLook;
        VornDocLabelText detail;
        // The pills' natural width (all of them, spaced).
        double pillsWidth = 0;
    };
    // The name line's natural width: name, badge and aside at their own widths.
    int lineWidth(const Row& row, const VornDocListRowContent& content) const;

    QList<VornDocListRowContent> contents_;
    QList<Row> rows_;
    VornDocPillLook pillLook_;
    int rowSpacing_;
    int lineSpacing_;
    int pillHeight_;
    mutable std::optional<int> preferredWidth_;
};

} // namespace VornDocKit
