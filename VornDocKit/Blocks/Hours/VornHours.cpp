/*
 * Draws the opening-hours card, or a placard when the resolved style is empty. The props are the
 * only input: rebuild() resolves them into a style, throws away the old body and builds a new one,
 * and paintEvent() then paints the card's background behind the child widgets. Exactly one of
 * card_ and placard_ is set after a rebuild, and body_ points at the same widget.
 */
#include "VornDocKit/Blocks/Hours/VornHours.h"

#include "VornDocKit/Primitives/VornDocAccessibleGroup.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocIconResolver.h"
#include "VornDocKit/VornDocTypography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace VornDocKit {

namespace HoursM = VornHoursMetrics;
using Platform::ViewKit::Shape;

namespace {

QLabel* hoursText(const QString& text, const QFont& font, Ink ink, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Authored text is shown literally; left to detect the format itself, QLabel could take a
    // title with tags in it for rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    setInk(label, ink);
    return label;
}

} // namespace

VornHours::VornHours(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("hours"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The outer layout must exist by now, as rebuild() adds the body to layout().
    rebuild();
    followScheme(this);
    repaintOnSchemeChange(this);
}

void VornHours::setProps(Props props)
{
    // Equal props keep the present widgets, so pointers taken from card() or rows() stay good; any
    // real change destroys them.
    if (props == props_) return;
    props_ = std::move(props);
    rebuild();
}

VornHoursStyle VornHours::style() const { return VornHoursStyle::resolve(props_.title, props_.timezone, props_.rows, props_.today); }

QList<std::pair<QWidget*, QWidget*>> VornHours::rows() const
{
    QList<std::pair<QWidget*, QWidget*>> found;
    if (!card_) return found;
    // Finds the cells by the object names set in rebuild(), so a renamed widget has to be renamed
    // here too. Rows are created in line order and come back in it; with the placard showing, the
    // list is empty.
    for (QWidget* row : card_->findChildren<QWidget*>(QStringLiteral("hours.row")))
        found.append(std::pair(row->findChild<QWidget*>(QStringLiteral("hours.day")), row->findChild<QWidget*>(QStringLiteral("hours.text"))));
    return found;
}

void VornHours::rebuild()
{
    const VornHoursStyle resolved = style();
    // Deleting the body takes its children with it and removes it from the outer layout; on the
    // first build it is null and nothing happens. The two typed pointers refer to that same
    // widget, so they are cleared before either branch sets one again.
    delete body_;
    card_ = nullptr;
    placard_ = nullptr;
    if (resolved.isEmpty) {
        placard_ = new VornDocChromeEmptyState(VornHoursStyle::headSymbol(), resolved.title, VornHoursStyle::emptyDetail(), this);
        placard_->setObjectName(QStringLiteral("hours.placard"));
        body_ = placard_;
        layout()->addWidget(body_);
        update();
        return;
    }
    card_ = new VornDocAccessibleGroup(VornDocAccessibleGroup::Reading::container, this);
    card_->setObjectName(QStringLiteral("hours.card"));
    card_->setAccessibleLabel(resolved.accessibilityLabel);
    body_ = card_;
    auto* column = new QVBoxLayout(card_);
    const int padding = static_cast<int>(HoursM::padding);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(static_cast<int>(HoursM::spacing));

    // The card's own label speaks for the head.
    auto* head = new VornDocAccessibleGroup(VornDocAccessibleGroup::Reading::combined, card_);
    head->setObjectName(QStringLiteral("hours.head"));
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(static_cast<int>(HoursM::headSpacing));
    auto* glyph = new VornDocGlyphView(VornHoursStyle::glyph(), HoursM::glyphSize, QFont::Medium, head);
    setInk(glyph, Ink::accent);
    headRow->addWidget(glyph, 0, Qt::AlignVCenter);
    QFont titleFont = VornDocTypography::body();
    titleFont.setWeight(QFont::DemiBold);
    // The title and the time zone use different fonts, so they are aligned on the baseline and not
    // by their boxes.
    headRow->addWidget(hoursText(resolved.title, titleFont, Ink::primary, "hours.title", head), 0, Qt::AlignBaseline);
    if (resolved.timezone)
        headRow->addWidget(hoursText(*resolved.timezone, VornDocTypography::meta(), Ink::secondary, "hours.timezone", head), 0,
                           Qt::AlignBaseline);
    // Takes up the spare width, keeping the glyph, title and caption together at the leading edge.
    headRow->addStretch(1);
    column->addWidget(head);

    auto* table = new QVBoxLayout;
    table->setSpacing(static_cast<int>(HoursM::rowSpacing));
    for (const VornHoursLine& line : resolved.lines) {
        auto* row = new VornDocAccessibleGroup(VornDocAccessibleGroup::Reading::combined, card_);
        row->setObjectName(QStringLiteral("hours.row"));
        row->setProperty("lineIndex", line.index);
        // The row is read as one phrase, such as "Monday, 11am - 9pm".
        row->setAccessibleLabel(line.dayLabel + QStringLiteral(", ") + line.hoursText);
        auto* cells = new QHBoxLayout(row);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setSpacing(static_cast<int>(HoursM::columnSpacing));
        QFont font = VornDocTypography::body();
        // Weight marks today and ink marks closed, independently of each other: a closed day that
        // is also today is drawn semibold and in the secondary ink.
        font.setWeight(line.isToday ? QFont::DemiBold : QFont::Normal);
        const Ink ink = line.isClosed ? Ink::secondary : Ink::primary;
        QLabel* day = hoursText(line.dayLabel, font, ink, "hours.day", row);
        // Each row has a layout of its own, so nothing else lines the columns up; the fixed width
        // starts the hours at the same place in every row.
        day->setFixedWidth(static_cast<int>(HoursM::dayWidth));
        QLabel* hours = hoursText(line.hoursText, font, ink, "hours.text", row);
        // It may wrap onto more lines, never be cut.
        hours->setWordWrap(true);
        hours->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        // Top alignment keeps the day beside the first line when the hours wrap.
        cells->addWidget(day, 0, Qt::AlignTop);
        cells->addWidget(hours, 1, Qt::AlignTop);
        table->addWidget(row);
    }
    column->addLayout(table);
    layout()->addWidget(card_);
    // Runs after the last label is made, so that the whole new tree is in place.
    applyScheme(this);
    updateGeometry();
    update();
}

void VornHours::paintEvent(QPaintEvent*)
{
    // The placard gets no card background from here.
    if (!card_) return;
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outer layout has no margins, so the widget's own rectangle is also the card's.
    paintChromeCard(painter, QRectF(rect()), environment);
}

} // namespace VornDocKit
