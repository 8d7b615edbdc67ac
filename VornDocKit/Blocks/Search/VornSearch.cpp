/*
 * Draws the search well and, when a submit callback is present, places a real line edit on top of
 * it. VornSearchStyle::resolve turns props and theme radius into display decisions, which refresh
 * applies to the field and paintEvent reads again for drawing. The presence of onSubmit is the one
 * switch between the two looks. Return in the field leads to submit, which queues the callback.
 * The field and the painted text share textBox, so both looks put their words in the same place.
 */
#include "VornDocKit/Blocks/Search/VornSearch.h"

#include "Platform/ViewKit/Shapes.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"
#include "VornDocKit/Words.h"

#include <QLineEdit>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace VornDocKit {

namespace SearchM = VornSearchMetrics;

// Depends on nothing but its arguments, so the gallery can call it without a widget. Read-only
// with source " docs " and no placeholder, it gives the placeholder "Search", the source label
// "docs" and the spoken label "Search docs preview"; a blank source gives "Search field preview".
VornSearchStyle VornSearchStyle::resolve(const QString& source, const std::optional<QString>& placeholder, bool isInteractive,
                                         qreal radiusChip)
{
    VornSearchStyle style;
    const QString trimmedSource = trimSpacesAndTabs(source).toString();
    // An absent placeholder and a blank one both end up empty here and so take the fallback.
    const QString trimmedPlaceholder = trimSpacesAndTabs(placeholder ? QStringView(*placeholder) : QStringView()).toString();
    style.usesFallbackPlaceholder = trimmedPlaceholder.isEmpty();
    style.placeholder = style.usesFallbackPlaceholder ? fallbackPlaceholder : trimmedPlaceholder;
    style.isBound = !trimmedSource.isEmpty();
    style.isInteractive = isInteractive;
    if (isInteractive) {
        // sourceLabel stays unset in this branch, even when isBound is true.
        style.accessibilityLabel = style.placeholder;
    } else {
        if (!trimmedSource.isEmpty()) style.sourceLabel = trimmedSource;
        style.accessibilityLabel =
            QStringLiteral("Search ") + (trimmedSource.isEmpty() ? QStringLiteral("field") : trimmedSource) + QStringLiteral(" preview");
    }
    // The capsule value is matched exactly and replaced: 999 becomes 10, while 8 passes through as
    // 8.
    style.cornerRadius = radiusChip == SearchM::capsuleRadius ? SearchM::fallbackCornerRadius : radiusChip;
    style.hidesChildren = !isInteractive;
    return style;
}

// Trimming serves the test only; submit hands on the untrimmed text.
bool VornSearchStyle::shouldSubmit(const QString& text) { return !trimSpacesTabsAndNewlines(text).isEmpty(); }

namespace {

QFont searchFieldFont() { return textStyleFont(TextStyle::footnote); }
QFont searchSourceFont() { return textStyleMonoFont(TextStyle::caption2); }
// Nine tenths of the font height, rounded up: a height of 15 gives 13.5, so 14.
qreal searchGlyphSide() { return std::ceil(QFontMetricsF(searchFieldFont()).height() * 0.9); }

} // namespace

VornSearch::VornSearch(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    Platform::ViewKit::AccessibleControl::install();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    repaintOnSchemeChange(this);
    refresh();
}

void VornSearch::setProps(Props props)
{
    props_ = std::move(props);
    refresh();
}

// Resolved anew on each call and never stored, so painting and the spoken label follow the theme
// in force at that moment.
VornSearchStyle VornSearch::style() const
{
    return VornSearchStyle::resolve(props_.source, props_.placeholder, bool(props_.onSubmit),
                                    VornDocEnvironment::of(this).vornTheme.radiusChip);
}

// Creates or removes the field only when the look changes. An existing field is kept and merely
// updated, which is what preserves the typed text across setProps.
void VornSearch::refresh()
{
    const VornSearchStyle resolved = style();
    if (resolved.isInteractive && !field_) {
        field_ = new QLineEdit(this);
        field_->setObjectName(QStringLiteral("search.field"));
        field_->setFrame(false);
        field_->setAttribute(Qt::WA_MacShowFocusRect, false);
        field_->setFont(searchFieldFont());
        // No background of its own: the well behind it shows through.
        QPalette palette = field_->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        field_->setPalette(palette);
        connect(field_, &QLineEdit::returnPressed, this, &VornSearch::submit);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        field_->show();
    } else if (!resolved.isInteractive && field_) {
        field_->hide();
        // Deletion waits for the event loop, since the change may arrive while the field is still
        // handling an event. Clearing the pointer at once makes field(), submit and
        // accessibleHidden treat the well as read-only straight away.
        field_->deleteLater();
        field_ = nullptr;
    }
    if (field_) {
        field_->setPlaceholderText(resolved.placeholder);
        field_->setAccessibleName(resolved.accessibilityLabel);
        field_->setGeometry(textBox().toAlignedRect());
    }
    // The field was placed using the previous height; if this line changes it, resizeEvent places
    // the field again.
    setFixedHeight(sizeHint().height());
    updateGeometry();
    update();
}

void VornSearch::submit()
{
    if (!field_ || !props_.onSubmit) return;
    const QString text = field_->text();
    if (!VornSearchStyle::shouldSubmit(text)) return;
    // From the event loop, with copies: the host may draw the document anew (this well with it).
    QMetaObject::invokeMethod(this, [onSubmit = props_.onSubmit, text] { onSubmit(text); }, Qt::QueuedConnection);
}

// With a text height of 15 and a glyph of 14, the height is 15 + 2 * 9 = 33. The width counts at
// most 256 characters of the placeholder, so a very long one can't demand an unbounded width, and
// it leaves the source label out.
QSize VornSearch::sizeHint() const
{
    const QFontMetricsF metrics(searchFieldFont());
    const qreal line = std::max(metrics.height(), searchGlyphSide());
    const qreal width = 2 * SearchM::paddingHorizontal + searchGlyphSide() + SearchM::spacing +
                        metrics.horizontalAdvance(style().placeholder.left(256));
    return {int(std::ceil(width)), int(std::ceil(line + 2 * SearchM::paddingVertical))};
}

// Zero width lets a layout squeeze the well; the painted words are then elided.
QSize VornSearch::minimumSizeHint() const { return {0, sizeHint().height()}; }

// For a glyph of 14 and a well 300 wide, the box starts at 12 + 14 + 8 = 34 and is 300 - 34 - 12 =
// 254 wide. The clamp keeps the width from going negative in a very narrow well.
QRectF VornSearch::textBox() const
{
    const qreal left = SearchM::paddingHorizontal + searchGlyphSide() + SearchM::spacing;
    return {left, SearchM::paddingVertical, std::max<qreal>(0, width() - left - SearchM::paddingHorizontal),
            height() - 2 * SearchM::paddingVertical};
}

void VornSearch::resizeEvent(QResizeEvent*)
{
    if (field_) field_->setGeometry(textBox().toAlignedRect());
}

void VornSearch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    const VornSearchStyle resolved = style();
    const Platform::ViewKit::Shape well = Platform::ViewKit::Shape::rounded(resolved.cornerRadius);
    const qreal border = environment.vornTheme.borderW;
    // The pen is centred on the path, so half its width is taken off each side to keep the stroke
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    well.fill(painter, box, VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(environment));
    // Qt draws a pen of width 0 as a one-pixel line, so a theme without a border must skip the
    // stroke altogether.
    if (border > 0) {
        QPen pen(VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::separator)}.resolve(environment), border,
                 Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(well.path(box));
    }
    const qreal side = searchGlyphSide();
    Platform::ViewKit::Symbols::draw(painter, QRectF(SearchM::paddingHorizontal, (height() - side) / 2, side, side),
                                     VornSearchStyle::glyph, inkColor(Ink::secondary, environment));
    // From here on the line edit draws its own text and placeholder; painting them here too would
    // double them.
    if (resolved.isInteractive) return;
    const QRectF text = textBox();
    const QColor tertiary = inkColor(Ink::tertiary, environment);
    painter.setPen(tertiary);
    qreal sourceWidth = 0;
    if (resolved.sourceLabel) {
        const QFontMetricsF source(searchSourceFont());
        // The source gives way first: at most what is left after the placeholder and the gap, cut in the middle.
        const qreal natural = source.horizontalAdvance(*resolved.sourceLabel);
        const qreal wanted = QFontMetricsF(searchFieldFont()).horizontalAdvance(resolved.placeholder);
        // The placeholder reserves at most half the box. In a box of 200, a placeholder wanting
        // 150 reserves 100, leaving 200 - 100 - 8 = 92 for a source of 120, which is cut to fit.
        sourceWidth = std::min(natural, std::max<qreal>(0, text.width() - std::min(wanted, text.width() / 2) - SearchM::sourceSpacing));
        painter.setFont(searchSourceFont());
        painter.drawText(QRectF(text.right() - sourceWidth, text.top(), sourceWidth, text.height()),
                         Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                         source.elidedText(*resolved.sourceLabel, Qt::ElideMiddle, sourceWidth));
    }
    // The gap is subtracted only when a source takes up room. In the case above the placeholder
    // gets 200 - (92 + 8) = 100.
    const qreal placeholderWidth = std::max<qreal>(0, text.width() - (sourceWidth > 0 ? sourceWidth + SearchM::sourceSpacing : 0));
    painter.setFont(searchFieldFont());
    painter.drawText(QRectF(text.left(), text.top(), placeholderWidth, text.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(searchFieldFont()).elidedText(resolved.placeholder, Qt::ElideRight, placeholderWidth));
}

} // namespace VornDocKit
