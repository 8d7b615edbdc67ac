/*
 * Decides which segment of a control is lit and draws the control as a track with one button per
 * segment. `resolve` turns the segments and the active text into a plain style value, and the
 * widget takes its first selection from it, so both pick the same segment. After that `selection_`
 * holds the lit id: a click goes through `choose` to `setSelection`, which relights the buttons
 * and queues the report to the host. When segments or size change, `rebuild` has to run before the
 * buttons are relit, because `light` walks buttons and segments by one index.
 */
#include "VornDocKit/Blocks/SegmentedControl/VornSegmentedControl.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornPointingHand.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/Words.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace VornDocKit {

using Platform::ViewKit::Shape;
namespace SegM = VornSegmentedControlMetrics;

// Spelled exactly as `vornSegmentedControlSize` reads it, so a size written here reads back as
// itself.
QString rawValue(VornSegmentedControlSize size)
{
    return size == VornSegmentedControlSize::regular ? QStringLiteral("regular") : QStringLiteral("compact");
}

// Strict where `VornSegmentedControlSizes::from` is lenient: "Regular" gives none here but regular
// there, so a caller can tell an unknown word from compact.
std::optional<VornSegmentedControlSize> vornSegmentedControlSize(const QString& raw)
{
    if (raw == u"compact") return VornSegmentedControlSize::compact;
    if (raw == u"regular") return VornSegmentedControlSize::regular;
    return std::nullopt;
}

VornSegmentedControlSize VornSegmentedControlSizes::from(const std::optional<QString>& word)
{
    if (!word) return VornSegmentedControlSize::compact;
    return trimSpacesTabsAndNewlines(*word).toString().toLower() == u"regular" ? VornSegmentedControlSize::regular
                                                                             : VornSegmentedControlSize::compact;
}

// Both the resolved style and the widget's `sizeHint` take the floor from here, so the reported
// height and the laid-out one cannot drift apart.
qreal VornSegmentedControlSizes::minHeight(VornSegmentedControlSize size)
{
    return size == VornSegmentedControlSize::regular ? SegM::regularMinHeight : SegM::compactMinHeight;
}

std::optional<QString> VornSegmentedControlStyle::named(const std::optional<QString>& text)
{
    if (!text) return std::nullopt;
    const QStringView trimmed = trimSpacesTabsAndNewlines(*text);
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed.toString();
}

VornSegmentedControlStyle VornSegmentedControlStyle::resolve(const std::vector<VornSegment>& segments,
                                                             const std::optional<QString>& active,
                                                             VornSegmentedControlSize size,
                                                             const std::optional<QString>& action, bool isWired)
{
    VornSegmentedControlStyle style;
    // Spaces and tabs only: an active text with a line break names no segment.
    const QStringView key = trimSpacesAndTabs(active ? QStringView(*active) : QStringView());
    // Stops at the first match, so of two segments with one id the earlier is active. An absent or
    // blank active text makes an empty key, which matches only a segment whose id is empty.
    for (size_t i = 0; i < segments.size() && !style.activeIndex; ++i)
        if (segments[i].id == key) style.activeIndex = int(i);
    // Has to be read before index 0 is filled in below, or a fallback would look like a match.
    // With segments "list" and "board" and the active text "calendar", this is true and the index
    // then becomes 0; without segments it is true and the index stays unset.
    style.activeIsFallback = !style.activeIndex;
    if (!style.activeIndex && !segments.empty()) style.activeIndex = 0;
    style.segments.reserve(segments.size());
    for (size_t i = 0; i < segments.size(); ++i)
        style.segments.push_back({segments[i].id, segments[i].label, style.activeIndex == int(i)});
    if (style.activeIndex) style.activeID = segments[size_t(*style.activeIndex)].id;
    style.size = size;
    style.minHeight = VornSegmentedControlSizes::minHeight(size);
    style.actionRaw = named(action);
    style.isWired = isWired;
    style.isEmpty = segments.empty();
    return style;
}

// Size, action and wiring have no part in choosing the active id, so fixed values stand in for
// them here.
QString VornSegmentedControlStyle::initialSelection(const std::vector<VornSegment>& segments,
                                                    const std::optional<QString>& active)
{
    return resolve(segments, active, VornSegmentedControlSize::compact, std::nullopt, false).activeID.value_or(QString());
}

namespace {

// Used for the layout margins, the width in `sizeHint` and the lit pill's corner radius; these
// have to change together, or the buttons no longer fit the track.
constexpr qreal trackInset = 2;
constexpr qreal trackRadius = 6;
// A segment holds a word or two; longer labels are cut before they are measured.
constexpr int segmentLabelLimit = 128;

// Measuring and painting both take the font from here; a different font in either would make
// labels too wide or too narrow for their buttons.
QFont segmentFont(VornSegmentedControlSize size)
{
    return VornDocFonts::systemFont(size == VornSegmentedControlSize::regular ? 13 : 11, QFont::Medium);
}

qreal segmentPadding(VornSegmentedControlSize size) { return size == VornSegmentedControlSize::regular ? 12 : 9; }

// One segment's button. It paints its lit state but does not decide it: a click only emits
// `clicked`, and the owning control calls `setLit` on its buttons.
class SegmentButton final : public QAbstractButton, public Platform::ViewKit::AccessibleControl {
public:
    SegmentButton(QString label, VornSegmentedControlSize size, QWidget* parent)
        : QAbstractButton(parent), label_(std::move(label)), size_(size)
    {
        Platform::ViewKit::AccessibleControl::install();
        // Reached with the Tab key but not by clicking, so a click on a segment leaves the
        // keyboard focus where it was.
        setFocusPolicy(Qt::TabFocus);
        repaintOnSchemeChange(this);
        const QFontMetricsF metrics(segmentFont(size_));
        // Rounded up so that a fractional text width is not cut: a compact label measuring 20.3
        // needs 20.3 + 2 * 9 = 38.3 and gets 39.
        natural_ = {int(std::ceil(metrics.horizontalAdvance(label_.left(segmentLabelLimit)) + 2 * segmentPadding(size_))),
                    int(std::ceil(metrics.height()))};
    }
    void setLit(bool lit)
    {
        // `light` calls this on each button at every pass, so without the early return unchanged
        // buttons would repaint too.
        if (lit == lit_) return;
        lit_ = lit;
        update();
    }
    bool lit() const { return lit_; }

    QSize sizeHint() const override { return natural_; }
    QAccessible::Role accessibleRole() const override { return QAccessible::PageTab; }
    QString accessibleLabel() const override { return label_; }
    bool accessibleSelected() const override { return lit_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        // The pill sits 2 inside a track with radius 6, so its own radius of 4 keeps the two
        // curves parallel.
        if (lit_) Shape::rounded(trackRadius - trackInset).fill(painter, rect(), environment.vornTheme.accent);
        painter.setPen(lit_ ? environment.vornTheme.onAccent : inkColor(Ink::primary, environment));
        painter.setFont(segmentFont(size_));
        const QFontMetricsF metrics(painter.font());
        // Two more than the padding leaves, so that rounding does not put an ellipsis on a label
        // at its natural width. Below twice the padding the result could turn negative, hence the
        // floor of 0.
        const qreal room = std::max<qreal>(0, width() - 2 * segmentPadding(size_) + 2);
        // The same cut as in the constructor, so the painted text is the one that was measured;
        // the accessible label keeps its full length.
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine,
                         metrics.elidedText(label_.left(segmentLabelLimit), Qt::ElideRight, room));
    }

private:
    QString label_;
    VornSegmentedControlSize size_;
    // Measured once: label and size are fixed for a button's life, and a change of either makes
    // new buttons in `rebuild`.
    QSize natural_;
    bool lit_ = false;
};

} // namespace

VornSegmentedControl::VornSegmentedControl(Props props, QWidget* parent)
    : QWidget(parent), props_(std::move(props)), hand_(new VornPointingHand(this))
{
    Platform::ViewKit::AccessibleControl::install();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(int(trackInset), int(trackInset), int(trackInset), int(trackInset));
    layout->setSpacing(0);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    repaintOnSchemeChange(this);
    // Assigned directly instead of through `setSelection`, so creating the control reports nothing
    // to the host. It precedes `rebuild`, which lights the buttons from it.
    selection_ = VornSegmentedControlStyle::initialSelection(props_.segments, props_.active);
    rebuild();
}

void VornSegmentedControl::setProps(Props props)
{
    // Both comparisons need the old props, so they come before the move. A changed action or
    // callback alone is stored without touching buttons or selection.
    const bool activeChanged = props.active != props_.active;
    const bool segmentsChanged = props.segments != props_.segments || props.size != props_.size;
    props_ = std::move(props);
    if (segmentsChanged) rebuild();
    const QString initial = VornSegmentedControlStyle::initialSelection(props_.segments, props_.active);
    if (activeChanged) {
        // Goes through `setSelection` so that a fallback is reported. With "board" lit, a new
        // active text "calendar" lights "list" and sends "list"; had "list" been lit already,
        // nothing would be sent.
        if (!initial.isEmpty() && initial != selection_) setSelection(initial);
    } else if (segmentsChanged && (!chosen_ || !names(selection_))) {
        // Segments that came after the active text (a streamed control) light the one it names, as the
        // whole control given at once does; one the user chose stays lit while it is still there.
        selection_ = initial;
        // The lit segment is the document's again, so segments that arrive later may move it.
        chosen_ = false;
    }
    light();
}

// Describes the props, not the live selection: after a click on another segment it still gives the
// one the active text names.
VornSegmentedControlStyle VornSegmentedControl::style() const
{
    return VornSegmentedControlStyle::resolve(props_.segments, props_.active, props_.size, props_.actionRaw,
                                              bool(props_.onSelect));
}

QAbstractButton* VornSegmentedControl::segment(int index) const
{
    return index >= 0 && size_t(index) < buttons_.size() ? buttons_[size_t(index)] : nullptr;
}

void VornSegmentedControl::setAccessibilityLabel(std::optional<QString> label) { accessibilityLabel_ = std::move(label); }

QString VornSegmentedControl::accessibleLabel() const
{
    return accessibilityLabel_.value_or(VornSegmentedControlStyle::defaultAccessibilityLabel);
}

void VornSegmentedControl::choose(int index)
{
    if (index < 0 || size_t(index) >= props_.segments.size() || !isEnabled()) return;
    // Set even when the segment is already lit, so clicking it also keeps it lit when more
    // segments arrive.
    chosen_ = true;
    setSelection(props_.segments[size_t(index)].id);
}

bool VornSegmentedControl::names(const QString& id) const
{
    return std::any_of(props_.segments.begin(), props_.segments.end(), [&id](const VornSegment& segment) { return segment.id == id; });
}

// Relights at once but calls the host later, and only when the id differs from both the lit one
// and the active text. The queued call has this widget as its context, so Qt drops it if the
// widget is destroyed first.
void VornSegmentedControl::setSelection(const QString& id)
{
    if (id == selection_) return;
    selection_ = id;
    light();
    if (props_.active && *props_.active == id) return;
    if (!props_.onSelect) return;
    // From the event loop, with copies: the host may draw the document anew (this view with it) on hearing it.
    QMetaObject::invokeMethod(this, [onSelect = props_.onSelect, id] { onSelect(id); }, Qt::QueuedConnection);
}

void VornSegmentedControl::rebuild()
{
    // `deleteLater` lets a button finish a signal it may still be sending. Until the event loop
    // deletes it, it remains a child, so it is hidden first to leave both the picture and the
    // layout.
    for (QAbstractButton* button : buttons_) {
        button->hide();
        button->deleteLater();
    }
    buttons_.clear();
    // The cast relies on the constructor having installed this layout before its first `rebuild`.
    auto* row = static_cast<QHBoxLayout*>(layout());
    for (size_t index = 0; index < props_.segments.size(); ++index) {
        auto* button = new SegmentButton(props_.segments[index].label, props_.size, this);
        button->setObjectName(QStringLiteral("segmented.segment.%1").arg(index));
        // The captured index stays right because changed segments get new buttons; `choose` checks
        // its range as well.
        connect(button, &QAbstractButton::clicked, this, [this, index] { choose(int(index)); });
        row->addWidget(button);
        buttons_.push_back(button);
    }
    // No segments: nothing at all is drawn, and no room is taken.
    setFixedSize(sizeHint());
    // New buttons start unlit, so the current selection has to be applied to them.
    light();
    updateGeometry();
}

void VornSegmentedControl::light()
{
    // The first segment carrying the chosen id is the lit one, so repeated ids still draw apart.
    bool found = false;
    for (size_t index = 0; index < buttons_.size(); ++index) {
        const bool lit = !found && props_.segments[index].id == selection_;
        found = found || lit;
        static_cast<SegmentButton*>(buttons_[index])->setLit(lit);
    }
}

// Reads the buttons, so `rebuild` fixes the size only after making them. The height is the tallest
// label plus padding, but at least the floor: for a compact row a text height of 13 gives 13 + 6 =
// 19, raised to 20, while 16 gives 22.
QSize VornSegmentedControl::sizeHint() const
{
    if (props_.segments.empty()) return {0, 0};
    int width = 2 * int(trackInset);
    int natural = 0;
    for (QAbstractButton* button : buttons_) {
        width += button->sizeHint().width();
        natural = std::max(natural, button->sizeHint().height());
    }
    const qreal minimum = VornSegmentedControlSizes::minHeight(props_.size);
    const qreal vertical = props_.size == VornSegmentedControlSize::regular ? 4 : 3;
    return {width, int(std::ceil(std::max<qreal>(natural + 2 * vertical, minimum)))};
}

void VornSegmentedControl::paintEvent(QPaintEvent*)
{
    if (props_.segments.empty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const Shape track = Shape::rounded(trackRadius);
    track.fill(painter, box, VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(environment));
    track.strokeInside(painter, box,
                       VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::separator)}.resolve(environment), 1);
}

void VornSegmentedControl::enterEvent(QEnterEvent*)
{
    hovering_ = true;
    hand_->setWanted(VornPointingHand::wanted(hovering_, true));
}

void VornSegmentedControl::leaveEvent(QEvent*)
{
    hovering_ = false;
    hand_->setWanted(false);
}

} // namespace VornDocKit
