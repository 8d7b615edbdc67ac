/*
 * Lays a card over its parent and keeps it current from two inputs, the text and the progress. The
 * text decides whether the cover shows and its spinner turns; the progress decides whether the
 * bar, the percent and the Stop button are there. `card` is computed afresh from both, and `bar`,
 * `place` and `paintEvent` take their positions from it, so a change to the card's rows has to be
 * made in all four. The cover follows its parent's size through an event filter.
 */
#include "OxbaneStudio/Views/Shell/BusyCover.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace OxbaneStudio {

namespace {

constexpr int padding = 24;
constexpr int spacing = 10;
constexpr int spinnerSize = 20;
constexpr qreal cornerRadius = 10;
constexpr int barWidth = 220;
constexpr int barHeight = 6;

// The cover reads as what it says, the job's title (its percent as its description), and as busy.
class BusyCoverAccessible : public QAccessibleWidget {
public:
    explicit BusyCoverAccessible(BusyCover* cover) : QAccessibleWidget(cover, QAccessible::Pane), cover_(cover) {}
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? cover_->text() : QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.busy = !cover_->text().isEmpty();
        return state;
    }

private:
    BusyCover* cover_;
};

// Null for other objects leaves them to Qt's other factories.
QAccessibleInterface* busyCoverFactory(const QString&, QObject* object)
{
    if (auto* cover = dynamic_cast<BusyCover*>(object))
        return new BusyCoverAccessible(cover);
    return nullptr;
}

} // namespace

BusyCover::BusyCover(QWidget* parent)
    : QWidget(parent), stop_(new StudioButton(QStringLiteral("Stop"), StudioButtonStyle::Weight::bordered)),
      turn_(new QTimer(this))
{
    setObjectName("BusyCover");
    // A function static, so the factory is installed once however many covers are made.
    static const bool installed = [] {
        QAccessible::installFactory(busyCoverFactory);
        return true;
    }();
    (void)installed;
    stop_->setParent(this);
    stop_->setObjectName("BusyStop");
    stop_->setToolTip(QStringLiteral("Stop this job; nothing of it is kept"));
    stop_->hide();
    connect(stop_, &QAbstractButton::clicked, this, [this] {
        if (onStop_)
            onStop_();
    });
    hide();
    // The parent must not be null: its size is taken here and followed through its resize events.
    parent->installEventFilter(this);
    setGeometry(parent->rect());
    turn_->setInterval(80);
    connect(turn_, &QTimer::timeout, this, [this] {
        // 30 degrees every 80 ms is a full turn in 12 steps, 960 ms; only the card is repainted.
        angle_ = (angle_ + 30) % 360;
        update(card());
    });
}

void BusyCover::setText(const QString& text)
{
    const bool busyChanged = text.isEmpty() != text_.isEmpty();
    text_ = text;
    if (busyChanged) {
        QAccessible::State changed;
        // This marks which flag changed, not its new value; a reader gets that from `state`, which
        // looks at `text_`, so the text is stored before the event is sent.
        changed.busy = true;
        QAccessibleStateChangeEvent busy(this, changed);
        QAccessible::updateAccessibility(&busy);
    }
    setVisible(!text.isEmpty());
    if (isVisible()) {
        raise();
        turn_->start();
    } else {
        turn_->stop();
    }
    place();
    update();
}

void BusyCover::setProgress(std::optional<double> fraction)
{
    // Clamped before the comparison, so 1.2 after 1 counts as no change.
    if (fraction)
        fraction = std::clamp(*fraction, 0.0, 1.0);
    if (fraction == progress_)
        return;
    progress_ = fraction;
    stop_->setVisible(progress_.has_value());
    setAccessibleDescription(progress_ ? QStringLiteral("%1 percent").arg(int(std::lround(*progress_ * 100)))
                                       : QString());
    place();
    update();
}

void BusyCover::place()
{
    if (!progress_)
        return;
    const QRect box = card();
    const QSize size = stop_->sizeHint();
    // `QRect::bottom` is top + height - 1, hence the + 1 to reach the card's real edge.
    stop_->setGeometry(box.center().x() - size.width() / 2, box.bottom() + 1 - padding - size.height(),
                       size.width(), size.height());
}

QRect BusyCover::card() const
{
    const QFontMetrics metrics(font());
    // With a text 60 wide and 16 high the card is 60 + 48 = 108 by 20 + 10 + 16 + 48 = 94;
    // progress makes it 268 wide, and taller by 52 plus the button's height.
    int width = std::max(spinnerSize, metrics.horizontalAdvance(text_)) + 2 * padding;
    int height = spinnerSize + spacing + metrics.height() + 2 * padding;
    if (progress_) {
        width = std::max(width, barWidth + 2 * padding);
        height += spacing + barHeight + spacing + metrics.height() + spacing + stop_->sizeHint().height();
    }
    return QRect(0, 0, width, height).translated(rect().center() - QPoint(width / 2, height / 2));
}

QRect BusyCover::bar() const
{
    if (!progress_)
        return {};
    const QRect box = card();
    const int top = box.top() + padding + spinnerSize + spacing + QFontMetrics(font()).height() + spacing;
    return QRect(box.center().x() - barWidth / 2, top, barWidth, barHeight);
}

bool BusyCover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        place();
    }
    // False lets the parent handle the event too.
    return false;
}

void BusyCover::paintEvent(QPaintEvent*)
{
    const StudioPalette palette = studioPalette(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette.scrim);

    const QRectF box = card();
    QPainterPath shape;
    // Half a unit in, so that the outline, 1 wide, stays inside the card.
    shape.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(shape, palette.surface);
    painter.setPen(QPen(palette.border, 1));
    painter.drawPath(shape);

    const QRectF spinner(box.center().x() - spinnerSize / 2.0, box.top() + padding, spinnerSize, spinnerSize);
    painter.setPen(QPen(palette.muted, 2.5, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree and grow counter-clockwise, so the minus turns the
    // spinner clockwise; 270 degrees leave a quarter open.
    painter.drawArc(spinner.adjusted(2, 2, -2, -2), -angle_ * 16, 270 * 16);

    painter.setPen(palette.text);
    const QRectF label(box.left(), spinner.bottom() + spacing, box.width(), QFontMetrics(font()).height());
    painter.drawText(label, Qt::AlignCenter, text_);

    if (!progress_)
        return;
    // A `QRectF` ends at top + height, so `bottom` needs no + 1 here.
    const QRectF track = bar();
    QPainterPath groove;
    groove.addRoundedRect(track, barHeight / 2.0, barHeight / 2.0);
    painter.fillPath(groove, palette.border);
    QPainterPath done;
    done.addRoundedRect(QRectF(track.topLeft(), QSizeF(track.width() * *progress_, track.height())), barHeight / 2.0,
                        barHeight / 2.0);
    painter.fillPath(done, palette.accent);
    painter.setPen(palette.muted);
    const QRectF percent(box.left(), track.bottom() + spacing, box.width(), QFontMetrics(font()).height());
    painter.drawText(percent, Qt::AlignCenter, QStringLiteral("%1%").arg(int(std::lround(*progress_ * 100))));
}

} // namespace OxbaneStudio
