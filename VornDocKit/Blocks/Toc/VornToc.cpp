#include "VornDocKit/Blocks/Toc/VornToc.h"

#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocPressable.h"
#include "VornDocKit/Renderer/VornDocLayoutBatch.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace VornDocKit {

namespace TocM = VornTocMetrics;

VornTocStyle VornTocStyle::resolve(const std::vector<VornTocEntry>& entries, qint64 depth, bool isSelectable)
{
    VornTocStyle style;
    for (const VornTocEntry& entry : entries)
        if (entry.level <= depth) style.visible.push_back(entry);
    style.isEmpty = style.visible.empty();
    style.isSelectable = isSelectable;
    return style;
}

qreal VornTocStyle::indent(qint64 level)
{
    if (level < 2) return 0;
    // Capped before multiplying, so no level can overflow.
    return std::min<qint64>(level - 1, qint64(TocM::indentMax / TocM::indentStep)) * TocM::indentStep;
}

QString VornTocStyle::label(const VornTocEntry& entry)
{
    return QStringLiteral("Level ") + QString::number(entry.level) + QStringLiteral(": ") + entry.text;
}

namespace {

QFont tocHeadingFont() { return textStyleFont(TextStyle::subheadline, QFont::DemiBold); }
QFont tocRowFont() { return textStyleFont(TextStyle::footnote); }

// The heading: the indent symbol and "On this page" in the secondary ink.
class TocHeading final : public QWidget {
public:
    explicit TocHeading(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("toc.heading"));
        const QFontMetricsF metrics(tocHeadingFont());
        setFixedHeight(int(std::ceil(metrics.height())));
        setMinimumWidth(int(std::ceil(metrics.height() + TocM::spacing + metrics.horizontalAdvance(VornTocStyle::heading))));
        setAccessibleName(VornTocStyle::heading);
        repaintOnSchemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = inkColor(Ink::secondary, VornDocEnvironment::of(this));
        const qreal side = std::round(QFontMetricsF(tocHeadingFont()).height() * 0.85);
        Platform::ViewKit::Symbols::draw(painter, QRectF(0, (height() - side) / 2, side, side), QStringLiteral("list.bullet.indent"), ink);
        painter.setPen(ink);
        painter.setFont(tocHeadingFont());
        painter.drawText(QRectF(side + TocM::spacing, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         VornTocStyle::heading);
    }
};

// An entry's wrapping text, which remembers its height at the last widths it was asked for: the columns
// around it ask every row at the width it stands at and at its natural one in each pass, and a label
// lays its whole text out again each time, every line of a long table for each new heading.
class TocText final : public QLabel {
public:
    using QLabel::QLabel;

    int heightForWidth(int width) const override
    {
        for (const auto& [known, height] : heights_)
            if (known == width) return height;
        const int height = QLabel::heightForWidth(width);
        if (heights_.size() == 4) heights_.erase(heights_.begin());
        heights_.emplace_back(width, height);
        return height;
    }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) heights_.clear();
        QLabel::changeEvent(event);
    }

private:
    mutable std::vector<std::pair<int, int>> heights_;
};

// One row: a bullet and the entry's text, wrapping at the row's width, indented by the entry's level.
// A button with the pointing hand when the table has a callback.
class TocRow final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    TocRow(VornTocEntry entry, std::function<void()> press, QWidget* parent)
        : QWidget(parent), entry_(std::move(entry)), press_(std::move(press))
    {
        Platform::ViewKit::AccessibleControl::install();
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(int(VornTocStyle::indent(entry_.level)), 0, 0, 0);
        row->setSpacing(int(TocM::spacing));
        bullet_ = new QLabel(QStringLiteral("\u2022"), this);
        bullet_->setFont(tocRowFont());
        text_ = new TocText(entry_.text, this);
        text_->setObjectName(QStringLiteral("toc.text"));
        text_->setFont(tocRowFont());
        text_->setWordWrap(true);
        text_->setTextFormat(Qt::PlainText);
        for (QLabel* label : {bullet_, text_}) label->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(bullet_, 0, Qt::AlignTop);
        row->addWidget(text_, 1, Qt::AlignTop);
        if (press_) new VornDocPressable(this, press_);
        colour();
    }
    const VornTocEntry& entry() const { return entry_; }
    bool pressable() const { return bool(press_); }
    QAccessible::Role accessibleRole() const override { return press_ ? QAccessible::Button : QAccessible::StaticText; }
    QString accessibleLabel() const override { return VornTocStyle::label(entry_); }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange) colour();
        return QWidget::event(event);
    }
private:
    // The bullet in the tertiary ink, the text in the primary, in the scheme drawn in.
    void colour()
    {
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        for (const auto& [label, ink] : {std::pair{bullet_, Ink::tertiary}, std::pair{text_, Ink::primary}}) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, inkColor(ink, environment));
            label->setPalette(palette);
        }
    }

    VornTocEntry entry_;
    std::function<void()> press_;
    QLabel* bullet_;
    QLabel* text_;
};

} // namespace

VornToc::VornToc(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(TocM::rowSpacing));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    rebuild();
}

void VornToc::setProps(Props props)
{
    props_ = std::move(props);
    rebuild();
}

QWidget* VornToc::row(int index) const
{
    return index >= 0 && size_t(index) < rows_.size() ? rows_[size_t(index)] : nullptr;
}

void VornToc::rebuild()
{
    // The rows of the entries that stayed the same stay: a streamed document's table grows at its end,
    // and every entry drawn again for every new heading cost the window the whole table each time.
    const VornTocStyle resolved = style();
    QLayout* column = layout();
    std::size_t kept = 0;
    if (!resolved.isEmpty)
        while (kept < rows_.size() && kept < resolved.visible.size()
               && static_cast<const TocRow*>(rows_[kept])->pressable() == bool(props_.onSelect)
               && static_cast<const TocRow*>(rows_[kept])->entry() == resolved.visible[kept])
            ++kept;
    // The heading stands first; the old rows go later: one of them may be what led here.
    const int keptItems = resolved.isEmpty ? 0 : 1 + int(kept);
    while (column->count() > keptItems) {
        QLayoutItem* item = column->takeAt(column->count() - 1);
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    rows_.resize(std::min(rows_.size(), kept));
    if (resolved.isEmpty) {
        rows_.clear();
        setFixedHeight(0);
        return;
    }
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    // Shown at once, not a turn later as Qt shows what a shown layout takes: that show laid out every
    // layout above the table up to the window. The table's own column waits for the last row: each
    // show laid the whole table out again, every line of a long one measured for every new heading.
    VornDocLayoutBatch batch(this);
    const auto add = [&](QWidget* widget) {
        column->addWidget(widget);
        batch.show(widget);
    };
    if (column->count() == 0) add(new TocHeading(this));
    for (size_t index = kept; index < resolved.visible.size(); ++index) {
        std::function<void()> press;
        if (props_.onSelect)
            // From the event loop, with a copy: the host may scroll or draw the document anew on hearing it.
            press = [toc = QPointer<VornToc>(this), entry = resolved.visible[index]] {
                QMetaObject::invokeMethod(
                    toc, [toc, entry] { if (toc && toc->props_.onSelect) toc->props_.onSelect(entry); }, Qt::QueuedConnection);
            };
        auto* row = new TocRow(resolved.visible[index], std::move(press), this);
        row->setObjectName(QStringLiteral("toc.row.%1").arg(index));
        add(row);
        rows_.push_back(row);
    }
}

} // namespace VornDocKit
