/*
 * Draws the read-only task list as one row widget per task. VornTasks::setProps resolves a style
 * for each line and hands both to the row at the same position, adding or deleting rows at the
 * end. A row whose line or style changed restyles its box and builds its words and chip again. Box
 * and chip paint themselves and look up their colours at paint time.
 */
#include "VornDocKit/Blocks/Tasks/VornTasks.h"

#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocInlineMarkdown.h"
#include "VornDocKit/Renderer/VornDocSoftWrap.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace VornDocKit {

namespace TasksM = VornTasksMetrics;

namespace {

// Asked for at each paint and not stored, so a changed palette shows at the next repaint.
QColor taskAccent() { return QApplication::palette().color(QPalette::Highlight); }

// The box: the style's symbol at the body text's size, centred on the first line.
class TaskBox final : public QWidget {
public:
    explicit TaskBox(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("tasks.box"));
        const QFontMetricsF metrics(textStyleFont(TextStyle::body));
        // As wide as the text size and as high as a text line, both rounded up. A text size of 13
        // with a line height of 15.6 would give a box of 13 by 16.
        setFixedSize(int(std::ceil(textStyleSize(TextStyle::body))), int(std::ceil(metrics.height())));
    }
    void setStyle(const VornTasksStyle& style)
    {
        style_ = style;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The symbol is a square as wide as the box, centred in its height: in a box of 13 by 16
        // it starts 1.5 down.
        const qreal side = width();
        const QColor ink = style_.markRole == VornTasksStyle::MarkRole::accent
                               ? taskAccent()
                               : SystemChrome::secondaryForeground(VornDocEnvironment::of(this).scheme());
        Platform::ViewKit::Symbols::draw(painter, QRectF(0, (height() - side) / 2, side, side), style_.symbol, ink);
    }

private:
    VornTasksStyle style_;
};

// "@assignee" in accent on a pale accent capsule.
class AssigneeChip final : public QWidget {
public:
    AssigneeChip(QString text, QWidget* parent) : QWidget(parent), text_(std::move(text))
    {
        setObjectName(QStringLiteral("tasks.assignee"));
        const QFontMetricsF metrics(font());
        // The text counts for at most 400 of the width, padding extra, so a name measuring 520
        // gets room for 400 and is elided in paintEvent. Rounding up keeps a shorter name from
        // being elided for want of a fraction.
        setFixedSize(int(std::ceil(std::min<qreal>(metrics.horizontalAdvance(text_), 400) + 2 * TasksM::chipPaddingHorizontal)),
                     int(std::ceil(metrics.height() + 2 * TasksM::chipPaddingVertical)));
    }
    const QString& text() const { return text_; }
    // Measuring and painting must both use this font, or the fixed size would not fit the text. It
    // hides QWidget::font() inside the class.
    static QFont font() { return textStyleFont(TextStyle::caption2, QFont::DemiBold); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = taskAccent();
        // The alpha is multiplied and not replaced, so an accent that is already translucent gives
        // an even paler fill.
        fill.setAlphaF(fill.alphaF() * TasksM::chipFillAlpha);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.setPen(taskAccent());
        painter.setFont(font());
        const QRectF inside = QRectF(rect()).adjusted(TasksM::chipPaddingHorizontal, 0, -TasksM::chipPaddingHorizontal, 0);
        painter.drawText(inside, Qt::AlignCenter | Qt::TextSingleLine,
                         QFontMetricsF(font()).elidedText(text_, Qt::ElideRight, inside.width()));
    }

private:
    QString text_;
};

} // namespace

VornTaskRow::VornTaskRow(VornTaskLine task, VornTasksStyle style, QWidget* parent)
    : QWidget(parent), task_(std::move(task)), style_(std::move(style))
{
    Platform::ViewKit::AccessibleControl::install();
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(int(TasksM::markSpacing));
    // The box must exist and be the layout's first item before rebuild() runs, since rebuild()
    // restyles it and clears everything after it.
    box_ = new TaskBox(this);
    line->addWidget(box_, 0, Qt::AlignTop);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    rebuild();
}

void VornTaskRow::setTask(VornTaskLine task, VornTasksStyle style)
{
    // An equal task and style leave the widgets alone. Otherwise rebuild() deletes the words and
    // the chip, so pointers taken earlier from words() or chip() are no longer valid.
    if (task == task_ && style == style_) return;
    task_ = std::move(task);
    style_ = std::move(style);
    rebuild();
}

QString VornTaskRow::accessibleLabel() const
{
    QString label = words_ ? words_->plainText() : task_.text;
    // A chip exists only if rebuild() found an assignee, so the value can be read without a
    // further test. "Run the chain" signed "qa" reads "Run the chain @qa".
    if (chip_) label += QStringLiteral(" @") + *task_.assignee;
    return label;
}

void VornTaskRow::rebuild()
{
    auto* line = static_cast<QHBoxLayout*>(layout());
    static_cast<TaskBox*>(box_)->setStyle(style_);
    // The words and the chip are built anew; the box stays.
    while (line->count() > 1) {
        // Taking index 1 each time removes the words, the chip's holder if there is one, and the
        // trailing stretch. Deleting a layout item does not delete its widget, so that goes first;
        // for the stretch it is null, which delete accepts. On the first build only the box is
        // there and nothing is removed.
        QLayoutItem* item = line->takeAt(1);
        delete item->widget();
        delete item;
    }
    // Both pointed at widgets just deleted. For an unsigned line chip_ stays null, which
    // accessibleLabel() relies on.
    words_ = nullptr;
    chip_ = nullptr;
    QFont font = textStyleFont(TextStyle::body);
    font.setStrikeOut(style_.strikethrough);
    const auto ink = style_.textRole == VornTasksStyle::TextRole::secondary ? VornDocProseText::Ink::secondary
                                                                             : VornDocProseText::Ink::primary;
    words_ = new VornDocProseText(VornTasks::attributed(task_.text), {font, ink, 0, true}, this);
    words_->setObjectName(QStringLiteral("tasks.words"));
    line->addWidget(words_, 0);
    if (style_.showsAssignee && task_.assignee) {
        // The chip sits on the first line, centred on it, however many lines the words take.
        auto* holder = new QWidget(this);
        auto* column = new QVBoxLayout(holder);
        chip_ = new AssigneeChip(QStringLiteral("@") + *task_.assignee, holder);
        const int lineHeight = int(std::ceil(QFontMetricsF(font).height()));
        // With a line height of 18 and a chip 14 high the top margin is 2; a chip taller than the
        // line gets 0 and starts at the top.
        column->setContentsMargins(0, std::max(0, (lineHeight - chip_->height()) / 2), 0, 0);
        column->addWidget(chip_);
        line->addWidget(holder, 0, Qt::AlignTop);
    }
    // The line keeps to the leading edge.
    line->addStretch(1);
}

VornTasks::VornTasks(Props props, QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(int(TasksM::rowSpacing));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Comes last because it adds the rows to the layout set up above.
    setProps(std::move(props));
}

void VornTasks::setProps(Props props)
{
    props_ = std::move(props);
    // Surplus rows go from the end: three rows and two new tasks delete the third, and its
    // destructor takes it out of the layout.
    const qsizetype count = props_.tasks.size();
    while (rows_.size() > count) delete rows_.takeLast();
    for (qsizetype i = 0; i < count; ++i) {
        const VornTaskLine& task = props_.tasks[i];
        VornTasksStyle style = VornTasksStyle::resolve(task.isDone, VornTasksStyle::showsAssigneeOf(task.assignee));
        // Rows are matched by position and not by text, so a task inserted at the top changes
        // every row whose text thereby shifts. A new row is appended at index i, which keeps
        // rows_, the layout and the tasks in one order.
        if (i < rows_.size()) {
            rows_[i]->setTask(task, std::move(style));
        } else {
            auto* row = new VornTaskRow(task, std::move(style), this);
            row->setObjectName(QStringLiteral("tasks.row.%1").arg(i));
            layout_->addWidget(row);
            rows_ << row;
        }
    }
}

// An index out of range, negative included, gives null.
VornTaskRow* VornTasks::row(int index) const { return rows_.value(index); }

VornDocAttributedText VornTasks::attributed(const QString& text)
{
    // Lines are joined before parsing, so the parser sees the text without its hard wraps.
    return VornDocAttributedText::of(VornDocInlineMarkdown::runs(VornDocSoftWrap::reflow(text)), VornDocTypography::bodyCode());
}

} // namespace VornDocKit
