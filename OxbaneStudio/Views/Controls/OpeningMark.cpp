#include "OxbaneStudio/Views/Controls/OpeningMark.h"

#include "Platform/ViewKit/InputHold.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>

namespace OxbaneStudio {

namespace {

// A button keeping a mark reads as the button it is, pressed through its action, and as busy while
// the mark shows.
class OpeningButtonAccessible : public QAccessibleWidget {
public:
    OpeningButtonAccessible(QAbstractButton* button, const OpeningMark* mark)
        : QAccessibleWidget(button, QAccessible::Button), button_(button), mark_(mark) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && button_->accessibleName().isEmpty()) return button_->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.busy = mark_->on();
        return state;
    }
    QStringList actionNames() const override { return QAccessibleWidget::actionNames() << pressAction(); }
    void doAction(const QString& action) override {
        if (Platform::ViewKit::InputHold::active()) return;
        if (action == pressAction()) button_->click();
        else QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton* button_;
    const OpeningMark* mark_;
};

QAccessibleInterface* openingButtonFactory(const QString&, QObject* object) {
    auto* button = qobject_cast<QAbstractButton*>(object);
    if (!button) return nullptr;
    const auto* mark = button->findChild<OpeningMark*>(QString(), Qt::FindDirectChildrenOnly);
    return mark ? new OpeningButtonAccessible(button, mark) : nullptr;
}

}  // namespace

OpeningMark::OpeningMark(QAbstractButton* button, double spinner)
    : QObject(button), button_(button), spinner_(spinner), turn_(new QTimer(this)) {
    static const bool installed = [] {
        QAccessible::installFactory(openingButtonFactory);
        return true;
    }();
    (void)installed;
    // Qt makes and keeps an interface for a button as soon as it says something changed (its title
    // set as it is made), before its mark: that one is let go, and the next question finds the
    // mark's. The button is not on screen yet, so no reader holds the one let go.
    if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(button);
        known && !dynamic_cast<OpeningButtonAccessible*>(known))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
    turn_->setInterval(80);
    connect(turn_, &QTimer::timeout, this, [this] {
        angle_ = (angle_ + 30) % 360;
        button_->update();
    });
}

void OpeningMark::set(bool on) {
    if (on == on_) return;
    on_ = on;
    if (on) {
        description_ = button_->accessibleDescription();
        button_->setAccessibleDescription(text());
        turn_->start();
    } else {
        button_->setAccessibleDescription(description_);
        turn_->stop();
    }
    QAccessible::State changed;
    changed.busy = true;
    QAccessibleStateChangeEvent busy(button_, changed);
    QAccessible::updateAccessibility(&busy);
    button_->update();
}

double OpeningMark::width(const QFont& font) const { return spinner_ + gap + QFontMetricsF(font).horizontalAdvance(text()); }

void OpeningMark::paint(QPainter& painter, const QRectF& box, const QFont& font, const QColor& colour, bool centred) const {
    const double left = centred ? box.center().x() - width(font) / 2 : box.left();
    const QRectF turning(left, box.center().y() - spinner_ / 2, spinner_, spinner_);
    painter.save();
    painter.setPen(QPen(colour, spinner_ >= 14 ? 2 : 1.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(turning.adjusted(1, 1, -1, -1), -angle_ * 16, 270 * 16);
    painter.setFont(font);
    painter.drawText(QRectF(turning.right() + gap, box.top(), box.right() - turning.right() - gap, box.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
    painter.restore();
}

}  // namespace OxbaneStudio
