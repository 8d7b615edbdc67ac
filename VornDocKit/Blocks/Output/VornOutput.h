#pragma once
// The output card: the captured text of one run, verbatim and monospaced on a code-coloured card, under a
// head of the run's facts (the block it is for, the exit chip, the time, the format). It records a run and
// executes nothing; with neither facts nor text it is the placard.
#include "VornDocKit/Blocks/Output/VornOutputStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"

namespace VornDocKit {

class VornDocSelectableText;

// The run's facts on one row, drawn by one view and read as one sentence: the block it is for, the exit
// chip, the time and the format, each at its own width and centred on the row.
class VornOutputHead final : public VornDocPaintedView {
public:
    struct Fact {
        VornDocTextLine text;
        bool isChip = false;
        Ink ink = Ink::secondary;
        VornDocChip::Look look;  // the chip's
        QRect box;               // in the head
    };

    explicit VornOutputHead(const VornOutputStyle& resolved, QWidget* parent = nullptr);

    const QList<Fact>& facts() const { return facts_; }
    // The exit chip, or null when no exit is recorded.
    const Fact* exitChip() const;
    QColor inkColor(const Fact& fact) const;
    QColor fillColor(const Fact& fact) const;

    QAccessible::Role accessibleViewRole() const override { return QAccessible::StaticText; }
    QString accessibleViewName() const override { return label_; }

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    int preferredWidth() const override { return natural_.width(); }
    int leastWidth() const override { return natural_.width(); }

private:
    QList<Fact> facts_;
    QString label_;
    // The row never wraps: every fact sits where it is whatever the width.
    QSize natural_;
};

class VornOutput : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> forId;
        std::optional<QString> timestamp;
        std::optional<std::int64_t> exit;
        std::optional<QString> format;
        QString content;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornOutput(Props props, QWidget* parent = nullptr);
    explicit VornOutput(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornOutputStyle style() const
    {
        return VornOutputStyle::resolve(props_.forId, props_.timestamp, props_.exit, props_.format, props_.content);
    }
    VornOutputHead* head() const { return head_; }
    const VornOutputHead::Fact* exitChip() const { return head_ ? head_->exitChip() : nullptr; }
    VornDocSelectableText* body() const { return body_; }

private:
    void refresh();

    Props props_;
    VornOutputHead* head_ = nullptr;
    VornDocSelectableText* body_ = nullptr;
};

} // namespace VornDocKit
