/*
 * Turns a list of steps into a column of painted rows, with one child prose widget per body.
 * refresh rebuilds the bodies and the shaped titles and times; layOut then works out each row's
 * rectangles for a width, paintItem draws from them, and placeBodies moves the child widgets onto
 * the body rectangles. The steps, bodies, titles and times are parallel lists read by the same row
 * index, so they have to change together. Layout, painting, measuring and labels all take a row's
 * decisions from rowStyle, which keeps them in agreement.
 */
#include "VornDocKit/Blocks/Steps/VornSteps.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace StepsM = VornStepsMetrics;
using Platform::ViewKit::Shape;

namespace {

// One row's parts at a width: the badge column on the left (the badge, the connector under it down to
// the next badge), the title and time over the body on the right.
struct StepGeometry {
    QRectF row, badge, connector;
    QRect title, time, body;
};

class StepsLayout final : public VornDocPaintedLayout {
public:
    std::vector<StepGeometry> rows;
};

int textColumnLeft() { return static_cast<int>(StepsM::badgeSize + StepsM::columnSpacing); }


// The time sits on the title's first baseline: the smaller face lower by the difference of the ascents.
int timeDrop()
{
    // Rounded to whole pixels, and never negative: a time face with the taller ascent stays at the
    // top of the row instead of rising above it.
    return std::max(0, static_cast<int>(std::round(QFontMetricsF(VornSteps::titleFont()).ascent() - QFontMetricsF(VornSteps::timeFont()).ascent())));
}

} // namespace

VornSteps::VornSteps(Props props, QWidget* parent) : VornDocPaintedView(parent), steps_(std::move(props.steps))
{
    setObjectName(QStringLiteral("steps"));
    refresh();
    repaintOnSchemeChange(this);
}

// Holds a list of one step and pins the style, so rowStyle returns it instead of working one out
// from position 0 of 1.
VornSteps::VornSteps(VornStep step, VornStepsStyle style, QWidget* parent) : VornDocPaintedView(parent), steps_{std::move(step)}, pinned_(style)
{
    setObjectName(QStringLiteral("steps"));
    refresh();
    repaintOnSchemeChange(this);
}

void VornSteps::setProps(Props props)
{
    // Equal steps leave everything in place; a refresh would delete the body widgets and any text
    // selection in them.
    if (props.steps == steps_) return;
    steps_ = std::move(props.steps);
    refresh();
}

VornDocAttributedText VornSteps::attributed(const QString& text) { return VornDocProseText::reflowedInline(text); }

bool VornSteps::showsTime(const std::optional<QString>& time) { return time && !time->isEmpty(); }

QFont VornSteps::titleFont() { return textStyleFont(TextStyle::headline); }

QFont VornSteps::timeFont() { return VornDocTypography::meta(); }

VornStepsStyle VornSteps::rowStyle(int index) const
{
    if (pinned_) return *pinned_;
    // value() gives a default step for an index outside the list, so the time test reads no
    // element that is not there.
    return VornStepsStyle::resolve(index, static_cast<int>(steps_.size()), showsTime(steps_.value(index).time));
}

void VornSteps::refresh()
{
    // The old bodies are deleted at once, and all three lists are emptied before the loop fills
    // them again in step order.
    qDeleteAll(bodies_);
    bodies_.clear();
    titles_.clear();
    times_.clear();
    // Rows are placed by position: equal titles draw twice.
    for (const VornStep& step : steps_) {
        auto* body = new VornDocProseText(attributed(step.text),
                                          {VornDocTypography::body(), VornDocProseText::Ink::secondary, VornDocTypography::bodyLineSpacing, true},
                                          this);
        body->setObjectName(QStringLiteral("steps.body"));
        // Qt keeps a child hidden when it is added to a parent that is already visible, so new
        // bodies need an explicit show. Before the first show, the parent's own show brings them
        // up.
        if (isVisible()) body->show();
        bodies_ << body;
        // Shaped once here: every width a layout asks measures and draws these same lines.
        titles_.push_back(VornDocKeptLabel({step.title, titleFont(), Qt::AlignLeft | Qt::AlignVCenter, true}));
        times_.push_back(VornDocKeptLabel({step.time.value_or(QString()), timeFont()}));
    }
    // -1 marks the width as not measured. It is reset before contentsChanged so that a size hint
    // asked for from then on measures the new contents.
    preferredWidth_ = -1;
    contentsChanged();
    // A view not yet given a size places its bodies when it gets one.
    if (testAttribute(Qt::WA_Resized)) placeBodies();
}

std::unique_ptr<VornDocPaintedLayout> VornSteps::layOut(int width) const
{
    auto layout = std::make_unique<StepsLayout>();
    const int left = textColumnLeft();
    // A view narrower than the badge column leaves the text a width of 0, not a negative one.
    const int column = std::max(0, width - left);
    int top = 0;
    for (int i = 0; i < steps_.size(); ++i) {
        const VornStep& step = steps_[i];
        const VornStepsStyle style = rowStyle(i);
        const VornDocKeptLabel& title = titles_[size_t(i)];
        StepGeometry geometry;
        int head = 0;
        // Both are tested because a pinned style can ask for a time the step does not have, or
        // hide one it has.
        if (style.showsTime && step.time) {
            // The title takes the width it asks for and the time follows it; the rest of the line stays empty.
            const QSize timeSize = times_[size_t(i)].sizeHint();
            // The time keeps its full width and the title gives way. With a column of 300, a time
            // of 30 and a spacing of 8, a title asking for 400 gets 262 and wraps, while one
            // asking for 100 gets 100. The inner max keeps the upper bound at 0 or more, as clamp
            // needs.
            const int titleWidth = std::clamp(title.sizeHint().width(), 0, std::max(0, column - timeSize.width() - static_cast<int>(StepsM::titleTimeSpacing)));
            geometry.title = QRect(left, top, titleWidth, title.heightForWidth(titleWidth));
            // QRect::right() is the last pixel inside the rectangle, hence the 1 added before the
            // spacing.
            geometry.time = QRect(geometry.title.right() + 1 + static_cast<int>(StepsM::titleTimeSpacing), top + timeDrop(), timeSize.width(), timeSize.height());
            // The time's bottom edge counts from its lowered top, so a short title cannot let the
            // body overlap it.
            head = std::max(geometry.title.height(), timeSize.height() + timeDrop());
        } else {
            geometry.title = QRect(left, top, column, title.heightForWidth(column));
            head = geometry.title.height();
        }
        const int bodyTop = top + head + static_cast<int>(StepsM::textSpacing);
        geometry.body = QRect(left, bodyTop, column, bodies_[i]->heightForWidth(column));
        // The row is never shorter than its badge. With a top of 50, a body bottom of 99 and a
        // padding of 10, the text needs 99 + 1 + 10 - 50 = 60.
        const int height = std::max(static_cast<int>(StepsM::badgeSize), geometry.body.bottom() + 1 + static_cast<int>(style.bottomPadding) - top);
        geometry.row = QRectF(0, top, width, height);
        geometry.badge = QRectF(0, top, StepsM::badgeSize, StepsM::badgeSize);
        // Centred under the badge and as long as the rest of the row, bottom padding included. The
        // next row starts at top + height, so the line ends exactly at the next badge.
        if (style.showsConnector)
            geometry.connector = QRectF((StepsM::badgeSize - StepsM::connectorWidth) / 2, top + StepsM::badgeSize, StepsM::connectorWidth,
                                        std::max(0.0, height - StepsM::badgeSize));
        VornDocPaintedItem& item = layout->items.emplace_back();
        item.rect = geometry.row;
        // Carries the step's index to paintItem, which uses it to find the title, the time and the
        // style.
        item.part = i;
        item.role = QAccessible::StaticText;
        item.name = rowLabel(i);
        layout->rows.push_back(geometry);
        top += height;
    }
    layout->height = top;
    return layout;
}

void VornSteps::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    // The cast relies on layOut being what makes this view's layouts; it adds one row for each
    // item, so one index serves both lists.
    const StepGeometry& row = static_cast<const StepsLayout&>(layout).rows[size_t(index)];
    const auto step = size_t(layout.items[size_t(index)].part);
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    const QColor accent = SystemChrome::accent(environment.scheme());
    Shape::circle().fill(painter, row.badge, accent);
    painter.setFont(textStyleFont(TextStyle::footnote, QFont::Bold));
    painter.setPen(Qt::white);
    // The number comes from the style, so a lone pinned row can show 2 or 3.
    painter.drawText(row.badge, Qt::AlignCenter, QString::number(rowStyle(layout.items[size_t(index)].part).number));
    if (!row.connector.isNull()) {
        QColor line = accent;
        line.setAlphaF(static_cast<float>(StepsM::connectorAlpha));
        painter.fillRect(row.connector, line);
    }
    titles_[step].paint(painter, row.title, inkColor(Ink::primary, environment));
    // The rectangle stays null when layOut placed no time, so painting follows that decision
    // without testing the step again.
    if (!row.time.isNull()) times_[step].paint(painter, row.time, inkColor(Ink::secondary, environment));
}

void VornSteps::resizeEvent(QResizeEvent* event)
{
    VornDocPaintedView::resizeEvent(event);
    placeBodies();
}

void VornSteps::placeBodies()
{
    const auto& rows = static_cast<const StepsLayout&>(laidOut()).rows;
    // Bounded by both lists, so a body without a laid-out row keeps the geometry it has.
    for (qsizetype i = 0; i < bodies_.size() && i < qsizetype(rows.size()); ++i) bodies_[i]->setGeometry(rows[size_t(i)].body);
}

int VornSteps::preferredWidth() const
{
    // Measured on the first request after a refresh and then kept; the member is mutable because
    // this runs in a const method.
    if (preferredWidth_ < 0) preferredWidth_ = naturalWidth();
    return preferredWidth_;
}

int VornSteps::naturalWidth() const
{
    int widest = 0;
    for (int i = 0; i < steps_.size(); ++i) {
        int head = titles_[size_t(i)].sizeHint().width();
        // Same test and spacing as in layOut. A title of 120, a spacing of 8 and a time of 30 make
        // a head of 158; a body of 300 is wider and sets the row's width.
        if (rowStyle(i).showsTime && steps_[i].time) head += static_cast<int>(StepsM::titleTimeSpacing) + times_[size_t(i)].sizeHint().width();
        widest = std::max({widest, head, bodies_[i]->sizeHint().width()});
    }
    return textColumnLeft() + widest;
}

QRectF VornSteps::rowRect(int index) const
{
    const auto& rows = static_cast<const StepsLayout&>(laidOut()).rows;
    // An index outside the rows gives an empty rectangle, as in the other rectangle getters below.
    return index >= 0 && index < qsizetype(rows.size()) ? rows[size_t(index)].row : QRectF();
}

QRectF VornSteps::badgeRect(int index) const
{
    const auto& rows = static_cast<const StepsLayout&>(laidOut()).rows;
    return index >= 0 && index < qsizetype(rows.size()) ? rows[size_t(index)].badge : QRectF();
}

QRectF VornSteps::connectorRect(int index) const
{
    const auto& rows = static_cast<const StepsLayout&>(laidOut()).rows;
    return index >= 0 && index < qsizetype(rows.size()) ? rows[size_t(index)].connector : QRectF();
}

QRect VornSteps::titleRect(int index) const
{
    const auto& rows = static_cast<const StepsLayout&>(laidOut()).rows;
    return index >= 0 && index < qsizetype(rows.size()) ? rows[size_t(index)].title : QRect();
}

QRect VornSteps::timeRect(int index) const
{
    const auto& rows = static_cast<const StepsLayout&>(laidOut()).rows;
    return index >= 0 && index < qsizetype(rows.size()) ? rows[size_t(index)].time : QRect();
}

QString VornSteps::rowLabel(int index) const
{
    // The index must be that of an existing row: unlike the rectangle getters, this one does not
    // check it.
    const VornStep& step = steps_[index];
    QStringList parts{QString::number(rowStyle(index).number), step.title};
    if (rowStyle(index).showsTime && step.time) parts << *step.time;
    parts << bodies_[index]->plainText();
    // Empty parts go before the join, so a step without a title reads as its number and body with
    // no doubled comma.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(", "));
}

} // namespace VornDocKit
