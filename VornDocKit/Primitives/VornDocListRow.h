#pragma once
// One row of a quiet list card (domains, crates): a monospaced name on one line, an optional quiet line
// under it that wraps, and an optional run of tinted pills that never wraps. The row is one spoken
// element reading its parts together. The pills are painted, not one widget each, so a line of a hundred
// thousand words costs one widget and paints only what fits.
#include "VornDocKit/Primitives/VornDocAccessibleGroup.h"

#include <QStringList>

#include <optional>

class QLabel;

namespace VornDocKit {

struct VornDocPillLook {
    double spacing = 4;
    double paddingHorizontal = 6;
    double paddingVertical = 2;
    double cornerRadius = 4;
    double tintAlpha = 0.14;
};

// Pills in the accent on one line, in order; those past the right edge are not drawn.
class VornDocPillRun final : public QWidget {
public:
    VornDocPillRun(QStringList words, VornDocPillLook look, QWidget* parent = nullptr);
    const QStringList& words() const { return words_; }
    // The pill boxes that fit within `width`, in widget coordinates.
    QList<QRectF> pillRects(qreal width) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList words_;
    VornDocPillLook look_;
    mutable std::optional<qreal> naturalWidth_;
};

class VornDocChip;

// A word set beside the name ("required"): semibold meta in the accent on the accent's wash.
struct VornDocListRowBadge {
    QString word;
    VornDocPillLook look;
    double spacing = 8;
};

struct VornDocListRowContent;

class VornDocListRow final : public VornDocAccessibleGroup {
public:
    VornDocListRow(const VornDocListRowContent& content, double lineSpacing, const VornDocPillLook& pillLook = {},
                   QWidget* parent = nullptr);
    QLabel* name() const { return name_; }
    VornDocChip* badge() const { return badge_; }
    QLabel* aside() const { return aside_; }
    QLabel* detail() const { return detail_; }
    VornDocPillRun* pills() const { return pills_; }

private:
    QLabel* name_ = nullptr;
    VornDocChip* badge_ = nullptr;
    QLabel* aside_ = nullptr;
    QLabel* detail_ = nullptr;
    VornDocPillRun* pills_ = nullptr;
};

// The rows of a list card, leading-aligned and spaced by `rowSpacing`.
struct VornDocListRowContent {
    QString name;
    std::optional<QString> detail;
    QStringList pills;
    std::optional<VornDocListRowBadge> badge;
    // A quiet monospaced word beside the name (a version), on the name's baseline.
    std::optional<QString> aside;
    double asideSpacing = 6;
};

class VornDocListRows final : public QWidget {
public:
    VornDocListRows(const QList<VornDocListRowContent>& rows, double rowSpacing, double lineSpacing,
                    const VornDocPillLook& pillLook = {}, QWidget* parent = nullptr);
    const QList<VornDocListRow*>& rows() const { return rows_; }

private:
    QList<VornDocListRow*> rows_;
};

} // namespace VornDocKit
