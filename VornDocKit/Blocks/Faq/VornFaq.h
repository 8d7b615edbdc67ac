#pragma once
// The FAQ accordion: one card of question rows, each opening onto its answer, a rule between rows and
// never after the last. Rows start closed and open and close independently; several may be open. The
// open rows are kept by position and question, so a new payload keeps every row it still has open.
// An answer's text is laid out only once its row first opens, and a toggle shapes nothing but the answer
// that opened: the other rows only move.
#include "VornDocKit/Blocks/Faq/VornFaqStyle.h"
#include "VornDocKit/Primitives/VornDocCollapsingView.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"
#include "VornDocKit/Renderer/VornDocReadingStyle.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <array>
#include <memory>
#include <optional>

namespace VornDocKit {

class VornFaq;

// The rows, drawn by one view: each question with its disclosure indicator, read as a button that opens
// or closes its row, the answer under an open question (its links pressed through the kit's link rule),
// and the rules between rows. Only what crosses the exposed rectangle is drawn.
class VornFaqList final : public VornDocPaintedView {
public:
    explicit VornFaqList(VornFaq* faq);

    qsizetype rowCount() const;
    // At the present width: a row's question line (the part that presses), and every rule.
    QRectF questionRect(qsizetype row) const;
    QList<QRectF> ruleRects() const;
    // Where the open row's answer lies, or an empty rect while it is closed.
    QRectF answerRect(qsizetype row) const;
    // The indicator the row shows: "chevron.right" closed, "chevron.down" open.
    QString indicatorSymbol(qsizetype row) const;
    // The row whose question is under the pointer, or -1.
    qsizetype hoveredRow() const;

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    void pressItem(const VornDocPaintedLayout& layout, qsizetype index) override;

private:
    friend class VornFaq;

    // The items of one row, by position in the layout.
    struct RowItems {
        qsizetype question = -1;
        qsizetype indicator = -1;
        qsizetype answer = -1;
        qsizetype rule = -1;
        bool open = false;
    };
    class Layout;
    struct Shaped;
    const Layout& rows() const;
    // The texts shaped at `width` for these fonts and this link colour, kept for the last four widths.
    std::shared_ptr<Shaped> shapedAt(int width, const QFont& question, const QFont& answer, const QColor& link) const;
    // New rows: nothing shaped for the old ones holds.
    void rowsChanged();

    VornFaq* faq_;
    mutable std::array<std::shared_ptr<Shaped>, 4> shaped_;
};

class VornFaq : public VornDocCollapsingView {
    Q_OBJECT
public:
    struct Props {
        QList<VornFaqItem> items;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornFaq(Props props = {}, QWidget* parent = nullptr);

    // New rows; every row key that is still there stays open.
    void setProps(Props props);
    const Props& props() const { return props_; }
    VornFaqStyle style() const { return VornFaqStyle::resolve(props_.items.size()); }
    // An answer as drawn: hard-wrapped lines joined, read as inline Markdown; plain when it will not read.
    static VornDocAttributedText attributedAnswer(const QString& answer);

    const QSet<QString>& expanded() const { return expanded_; }
    bool isExpanded(const QString& key) const { return expanded_.contains(key); }
    void setExpanded(const QString& key, bool expanded);
    void toggle(const QString& key) { setExpanded(key, !isExpanded(key)); }
    // The key of the row under the pointer, if any.
    std::optional<QString> hovered() const;
    // Row `index`'s key (its position and question).
    QString rowKey(qsizetype index) const { return VornFaqStyle::rowKey(index, props_.items.value(index)); }
    // An open row's answer as drawn; none while the row is closed.
    std::optional<VornDocAttributedText> answer(qsizetype index) const;

    VornFaqList* list() const { return list_; }

signals:
    void expandedChanged(const QString& key, bool expanded);

protected:
    bool drawsNothing() const override { return props_.items.isEmpty(); }
    void paintEvent(QPaintEvent* event) override;

private:
    friend class VornFaqList;

    Props props_;
    QSet<QString> expanded_;
    // Every open row's answer, read once when the row first opens.
    mutable QHash<QString, VornDocAttributedText> answers_;
    VornFaqList* list_;
};

} // namespace VornDocKit
