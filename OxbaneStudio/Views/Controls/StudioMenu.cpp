/*
 * Implements compact controls for choosing a value, plus styling for text fields and a page width
 * passed through the view environment. The menu button builds a new QMenu each time it is pressed,
 * using a content callback; the picker is a menu button that supplies this callback itself and
 * keeps the face text in step with its selection. The slider maps pointer positions and keys to a
 * number in a range, and the stepper moves a whole number by fixed steps. Edits are announced by
 * signals, while the picker's and stepper's own setters change state silently.
 */
#include "OxbaneStudio/Views/Controls/StudioMenu.h"

#include "OxbaneStudio/Views/Controls/ControlMath.h"
#include "OxbaneStudio/Views/Shell/ControlKeys.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/Symbols.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/AccessiblePopups.h"
#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/FocusMark.h"
#include "Platform/ViewKit/MenuOpening.h"
#include "Platform/ViewKit/Shapes.h"

#include <QActionGroup>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

namespace OxbaneStudio {

using Platform::ViewKit::Shape;

namespace {
// The size hint, the eliding and the painting all work from these, so a change here reaches all
// three together.
constexpr double menuInsetX = 8, menuInsetY = 5, menuGap = 5, chevronSize = 8;
QFont menuFont() { return Fonts::system(12); }

void paintFrame(QPainter& painter, const QRectF& box, const StudioPalette& p) {
    Shape::rounded(6).fill(painter, box, p.surface);
    Shape::rounded(6).strokeInside(painter, box, p.border, 1);
}
}  // namespace

// --- StudioMenu

StudioMenu::StudioMenu(const QString& value, std::optional<double> width, QWidget* parent)
    : QAbstractButton(parent), width_(width) {
    setText(value);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Opens on the press and not on the click, so the menu is up before the button is released.
    connect(this, &QAbstractButton::pressed, this, &StudioMenu::open);
}

void StudioMenu::setValue(const QString& value) {
    if (value == text()) return;
    setText(value);
    // Comes after setText because the spoken name contains the new value.
    nameForReaders();
    updateGeometry();
    update();
}

void StudioMenu::setAccessibleLabel(const QString& label) {
    accessibleLabel_ = label;
    nameForReaders();
}

void StudioMenu::nameForReaders() {
    // Without a label of its own the button gets no explicit name. With one, the value follows it:
    // label "Key" and value "C" read as "Key, C".
    if (accessibleLabel_.isEmpty()) return;
    setAccessibleName(accessibleLabel_ + QStringLiteral(", ") + text());
    Platform::ViewKit::AccessibleControl::renamed(this);
}

// An empty width returns the face to following its text.
void StudioMenu::setFixedFaceWidth(std::optional<double> width) {
    width_ = width;
    updateGeometry();
}

void StudioMenu::setContent(std::function<void(QMenu&)> content) { content_ = std::move(content); }

QSize StudioMenu::sizeHint() const {
    const QFontMetricsF fm(menuFont());
    const double h = std::ceil(fm.height() + 2 * menuInsetY);
    if (width_) return QSize(int(std::lround(*width_)), int(h));
    // Left inset, text, gap, chevron and right inset: a text 40.2 wide gives 16 + 40.2 + 5 + 8 =
    // 69.2, rounded up to 70 so the text is not elided at its natural size.
    return QSize(int(std::ceil(2 * menuInsetX + fm.horizontalAdvance(text()) + menuGap + chevronSize)), int(h));
}

QString StudioMenu::shownValue() const {
    // What is left for text beside insets, gap and chevron: a face 100 wide leaves 71. A face
    // narrower than 29 would go negative, so the result is held at zero.
    const double room = width() - 2 * menuInsetX - menuGap - chevronSize;
    return QFontMetricsF(menuFont()).elidedText(text(), Qt::ElideMiddle, std::max(room, 0.0));
}

// With no callback set the menu stays empty, and open then shows nothing.
void StudioMenu::buildMenu(QMenu& menu) const {
    if (content_) content_(menu);
}

void StudioMenu::open() {
    // The menu lives on the stack and is filled anew at each opening, so it shows current content
    // and, with the actions it owns, is gone when this method returns.
    QMenu menu(this);
    setPalette(palette());
    buildMenu(menu);
    namespace Opening = Platform::ViewKit::MenuOpening;
    if (!menu.isEmpty())
        Opening::run(menu, mapToGlobal(QPoint(0, height())), Opening::nameOf(this),
                     Platform::ViewKit::FocusMark::keyboardFocused() == this);
    // The popup can take the mouse release that would normally lift the button, so it is lifted
    // here, also when the menu was empty.
    setDown(false);
}

void StudioMenu::changeEvent(QEvent* event) {
    // paintEvent dims by the enabled state, so a change of it needs a repaint.
    if (event->type() == QEvent::EnabledChange) update();
    QAbstractButton::changeEvent(event);
}

void StudioMenu::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before any drawing, so the frame, text and chevron all fade together.
    painter.setOpacity(isEnabled() ? 1 : 0.4);
    const StudioPalette p = studioPalette(this);
    const QRectF box = rect();
    paintFrame(painter, box, p);
    const QRectF inner = box.adjusted(menuInsetX, menuInsetY, -menuInsetX, -menuInsetY);
    painter.setFont(menuFont());
    painter.setPen(p.text);
    const QString shown = shownValue();
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    // The chevron follows the text, or sits at the right edge when the face has a fixed width.
    const double textWidth = QFontMetricsF(menuFont()).horizontalAdvance(shown);
    // At a fixed width of 100 the inner box ends at 92 and the chevron starts at 84. That is also
    // where it would follow the widest elided text, 8 + 71 + 5, so the two never overlap.
    const double x = width_ ? inner.right() - chevronSize : inner.left() + textWidth + menuGap;
    Symbols::draw(painter, QRectF(x, inner.center().y() - chevronSize / 2, chevronSize, chevronSize),
                  QStringLiteral("chevron.down"), p.muted);
}

// --- StudioPicker

StudioPicker::StudioPicker(QList<Option> options, QVariant selection, std::optional<double> width, QWidget* parent)
    : StudioMenu(titleFor(options, selection), width, parent), options_(std::move(options)), selection_(std::move(selection)) {
    // The callback runs at every opening and reads options_ and selection_ as they are then, so
    // setOptions has no menu to rebuild.
    setContent([this](QMenu& menu) {
        // A pick among values: a reader meets a list with the value selected, as a combo box's.
        Platform::ViewKit::AccessiblePopups::presentAsList(menu);
        // Owned by the menu and destroyed with it. The exclusive group keeps at most one option
        // checked; when the selection matches none, none is.
        auto* group = new QActionGroup(&menu);
        group->setExclusive(true);
        for (const Option& option : options_) {
            QAction* action = menu.addAction(option.title);
            action->setCheckable(true);
            action->setChecked(option.value == selection_);
            group->addAction(action);
            // Copied into the handler, so it does not refer to an entry of options_ that
            // setOptions might replace.
            const QVariant value = option.value;
            connect(action, &QAction::triggered, this, [this, value] {
                // The selection is updated before the signal, so a listener already finds the new
                // value and title. Picking the value that is already selected emits as well.
                setSelection(value);
                emit selectionEdited(value);
            });
        }
    });
}

// The first option with an equal value gives the title, so among duplicates the later ones are
// never shown. No match gives a dash.
QString StudioPicker::titleFor(const QList<Option>& options, const QVariant& selection) {
    for (const Option& option : options)
        if (option.value == selection) return option.title;
    return QStringLiteral("\u2014");
}

// Emits nothing. A value missing from the options is still kept: the face shows the dash until
// setOptions brings a matching entry.
void StudioPicker::setSelection(const QVariant& selection) {
    selection_ = selection;
    setValue(titleFor(options_, selection_));
}

void StudioPicker::setOptions(QList<Option> options) {
    options_ = std::move(options);
    setValue(titleFor(options_, selection_));
}

// --- StudioSlider

StudioSlider::StudioSlider(QWidget* parent) : QWidget(parent) {
    // The slider keeps a fixed height of 16 and takes whatever width its layout offers.
    AccessibleControl::install();
    setFixedHeight(16);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Tab reaches the slider, where the arrows move it; a press with the pointer leaves the keyboard.
    setFocusPolicy(Qt::TabFocus);
    Platform::ViewKit::FocusMark::wears(this);
    ControlKeys::takesArrows(this);
}

// Right and Up move the thumb a twentieth of the range, Left and Down back.
void StudioSlider::keyPressEvent(QKeyEvent* event) {
    const ControlMath::SliderKey key = ControlMath::sliderKey(event->key());
    if (key == ControlMath::SliderKey::none || !ControlMath::validRange(lower_, upper_)) return QWidget::keyPressEvent(event);
    // For a range of 0 to 1 one step is 0.05. At the end of the range the value does not change
    // and no edit is reported.
    const double next = ControlMath::keyed(key, value_, (upper_ - lower_) / 20, lower_, upper_);
    if (next != value_) write(next);
}

// The owner's way in: it repaints and informs readers but does not emit valueEdited.
void StudioSlider::setValue(double value) {
    if (value == value_) return;
    value_ = value;
    update();
    AccessibleControl::valueChanged(this);
}

void StudioSlider::setRange(double lower, double upper) {
    lower_ = lower;
    upper_ = upper;
    update();
}

QString StudioSlider::accessibleValueText() const {
    // Four significant digits: 0.333333 reads as 0.3333 and 1234.56 as 1235.
    return QString::number(ControlMath::clampInto(value_, lower_, upper_), 'g', 4);
}

double StudioSlider::accessibleNumberAt(double position) const {
    // Goes through the same text form as accessibleValueText, so the number a reader gets agrees
    // with the words it speaks.
    return QString::number(ControlMath::clampInto(position, lower_, upper_), 'g', 4).toDouble();
}

// The inverse of thumbRect: the 11-wide thumb's centre runs from 5.5 to 5.5 short of the right
// edge. At width 111 and range 0 to 2, x = 30.5 gives p = 25 / 100 = 0.25 and the value 0.5.
double StudioSlider::valueAt(double x) const {
    if (!ControlMath::validRange(lower_, upper_)) return ControlMath::clampInto(lower_, lower_, upper_);
    const double travel = std::max(width() - 11.0, 1.0);
    double p = (x - 5.5) / travel;
    // NaN would pass through std::clamp unchanged, so it is turned into the lower end first.
    // Clamping also covers a drag that leaves the widget.
    p = std::isnan(p) ? 0 : std::clamp(p, 0.0, 1.0);
    return lower_ + (upper_ - lower_) * p;
}

// For a fraction of 0.25 at width 111 the thumb spans 25 to 36, so its centre is the 30.5 that
// valueAt maps back to the same place.
QRectF StudioSlider::thumbRect() const {
    const double travel = std::max(width() - 11.0, 1.0);
    const double f = ControlMath::fraction(value_, lower_, upper_);
    return QRectF(travel * f, height() / 2.0 - 5.5, 11, 11);
}

// The slider's owner tells each change to a reader (AccessibleControl::valueChanged, or the standard
// value event) once it has taken it: the EQ's width reads in octaves only once the band has it.
void StudioSlider::write(double value) {
    value_ = value;
    update();
    emit valueEdited(value);
}

void StudioSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const StudioPalette p = studioPalette(this);
    const double travel = std::max(width() - 11.0, 1.0);
    const double f = ControlMath::fraction(value_, lower_, upper_);
    const double mid = height() / 2.0;
    Shape::capsule().fill(painter, QRectF(0, mid - 1.5, width(), 3), p.border);
    // The coloured part ends at the thumb's centre, half a thumb beyond the travelled distance.
    Shape::capsule().fill(painter, QRectF(0, mid - 1.5, 5.5 + travel * f, 3), p.accent);
    Shape::circle().fill(painter, thumbRect(), p.text);
}

void StudioSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // A press anywhere brings the thumb's centre to the pointer, with no need to catch the thumb
    // first.
    write(valueAt(event->position().x()));
}

void StudioSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    write(valueAt(event->position().x()));
}

// --- StudioStepper

class StepperLabel : public QWidget {
public:
    explicit StepperLabel(QWidget* parent) : QWidget(parent) {}
    // The hint depends on the text, so a new text asks for layout as well as a repaint.
    void setText(const QString& text) {
        text_ = text;
        updateGeometry();
        update();
    }
    const QString& text() const { return text_; }
    QSize sizeHint() const override {
        const QFontMetricsF fm(font());
        // The 8 and 4 are the left and right margins paintEvent leaves; a text 30.2 wide gives
        // 42.2, rounded up to 43.
        return QSize(int(std::ceil(8 + fm.horizontalAdvance(text_) + 4)), int(std::ceil(fm.height())));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(studioPalette(this).text);
        painter.drawText(rect().adjusted(8, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text_);
    }

private:
    QString text_;
};

// Builds a row of label, minus and plus. The starting value is stored as given, without being
// forced into the range.
StudioStepper::StudioStepper(const QString& label, qint64 value, qint64 lower, qint64 upper, qint64 step, QWidget* parent)
    : QWidget(parent), value_(value), lower_(lower), upper_(upper), step_(step) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    label_ = new StepperLabel(this);
    // Digits of equal width keep the label from jittering as the number changes.
    label_->setFont(Fonts::tabular(12));
    minus_ = new StudioButton(QString(), StudioButtonStyle::Weight::quiet, this);
    plus_ = new StudioButton(QString(), StudioButtonStyle::Weight::quiet, this);
    minus_->setSymbol(QStringLiteral("minus"));
    plus_->setSymbol(QStringLiteral("plus"));
    // Must come after both buttons exist, because setting the label also renames them.
    setLabel(label);
    // Overrides the buttons' own size hints, so both are 24 by 24 whatever the quiet weight's
    // insets would give.
    for (StudioButton* b : {minus_, plus_}) b->setFixedSize(12 + 12, 14 + 10);
    row->addWidget(label_);
    row->addWidget(minus_);
    row->addWidget(plus_);
    connect(minus_, &QAbstractButton::clicked, this, [this] {
        // setValue is silent, so the signal is sent here, after the new value is stored and the
        // buttons are refreshed.
        setValue(less(value_, lower_, step_));
        emit valueEdited(value_);
    });
    connect(plus_, &QAbstractButton::clicked, this, [this] {
        setValue(more(value_, upper_, step_));
        emit valueEdited(value_);
    });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The value was set in the initialiser list and not through setValue, so the buttons still
    // need their first enabled state.
    refresh();
}

// Steps down and stops at the lower bound: with lower 0 and step 2, 5 becomes 3 and 1 becomes 0. A
// step of zero or less returns the value as it is.
qint64 StudioStepper::less(qint64 value, qint64 lower, qint64 step) {
    if (step <= 0) return value;
    qint64 next;
    // Passing the lowest 64-bit number passes every lower bound too.
    if (__builtin_sub_overflow(value, step, &next)) return lower;
    return std::max(lower, next);
}

qint64 StudioStepper::more(qint64 value, qint64 upper, qint64 step) {
    if (step <= 0) return value;
    qint64 next;
    // The mirror of less: a sum beyond the highest 64-bit number is beyond every upper bound too.
    // Otherwise the bound limits it, so 7 plus 2 with upper 8 gives 8.
    if (__builtin_add_overflow(value, step, &next)) return upper;
    return std::min(upper, next);
}

// Stores the value without clamping and leaves the label alone; the owner calls setLabel to show
// the new number.
void StudioStepper::setValue(qint64 value) {
    value_ = value;
    refresh();
}

void StudioStepper::setLabel(const QString& label) {
    label_->setText(label);
    nameButtons();
}

void StudioStepper::setAccessibleLabel(const QString& what) {
    what_ = what;
    nameButtons();
}

void StudioStepper::nameButtons() {
    // "More" alone says nothing of what grows: each button reads with what it sets and the label it
    // changes, which also tells the value ("More, Count-in 2 bars", "More, Count-in, 2 bars"), and a
    // reader on the button hears the new value as its new name.
    QStringList parts;
    // Empty parts are left out so that the spoken name has no stray comma.
    if (!what_.isEmpty()) parts << what_;
    if (!label_->text().isEmpty()) parts << label_->text();
    const QString said = parts.join(QStringLiteral(", "));
    for (const auto& [button, word] : {std::pair{minus_, QStringLiteral("Less")}, std::pair{plus_, QStringLiteral("More")}}) {
        const QString name = said.isEmpty() ? word : word + QStringLiteral(", ") + said;
        // An unchanged name is skipped, so readers are not told of a renaming that did not happen.
        if (name == button->accessibleName()) continue;
        button->setAccessibleName(name);
        Platform::ViewKit::AccessibleControl::renamed(button);
    }
}

void StudioStepper::refresh() {
    // A step that is not positive moves nothing, so both buttons stay off.
    minus_->setEnabled(step_ > 0 && value_ > lower_);
    // At either bound, or beyond it, the button leading further out is off while the other still
    // works.
    plus_->setEnabled(step_ > 0 && value_ < upper_);
}

void StudioStepper::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Frames the whole row as one control. The children paint above it, and the quiet buttons are
    // clear at rest, so the surface shows through them.
    paintFrame(painter, rect(), studioPalette(this));
}

// --- studioField

namespace {
// Draws the field's ground and border just before the field paints itself, by catching its paint
// event. It is a child of the field and so is deleted with it.
class FieldLook : public QObject {
public:
    explicit FieldLook(QLineEdit* field) : QObject(field), field_(field) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == field_ && event->type() == QEvent::Paint) {
            // Lives only inside this branch, so it has finished before the field opens its own
            // painter on the same widget.
            QPainter painter(field_);
            painter.setRenderHint(QPainter::Antialiasing);
            const StudioPalette p = studioPalette(field_);
            const QRectF box = field_->rect();
            Shape::rounded(6).fill(painter, box, p.surface);
            if (field_->hasFocus()) Shape::rounded(6).strokeInside(painter, box, p.accent, 1.5);
            else Shape::rounded(6).strokeInside(painter, box, p.border, 1);
        } else if (watched == field_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
            // The border's colour and thickness depend on focus, so the whole field is repainted
            // when focus comes or goes.
            field_->update();
        }
        // Never consumes the event: the field must still draw its text and cursor over the ground
        // and handle the focus change.
        return false;
    }

private:
    QLineEdit* field_;
};
}  // namespace

// Meant to be applied once per field, since each call installs another FieldLook.
void studioField(QLineEdit* field, double size, QFont::Weight weight, bool mono) {
    field->setFrame(false);
    field->setFont(mono ? Fonts::mono(size, weight) : Fonts::system(size, weight));
    field->setTextMargins(7, 4, 7, 4);
    QPalette q = field->palette();
    // A transparent base, together with the missing frame, keeps the field from covering the
    // ground that the filter has just drawn.
    q.setColor(QPalette::Base, Qt::transparent);
    field->setPalette(q);
    // The accent border already shows focus, so the native macOS ring is turned off.
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    field->installEventFilter(new FieldLook(field));
}

// --- pageWidth

double pageWidth(const QWidget* view) { return Platform::ViewKit::Environment::value(view, "pageWidth", 0.0); }

// The key must be the same string that pageWidth reads, where 0 is passed as the fallback.
void setPageWidth(QWidget* view, double width) { Platform::ViewKit::Environment::set(view, "pageWidth", width); }

}  // namespace OxbaneStudio
