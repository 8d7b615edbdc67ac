#include "OxbaneStudio/Views/EQ/EQEditor.h"

#include "OxbaneStudio/Views/Controls/ControlMath.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/EQ/EQGraph.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/Shell/ControlKeys.h"
#include "OxbaneStudio/Views/Shell/ReadingOrder.h"
#include "Platform/ViewKit/AccessibleControl.h"
#include "Platform/ViewKit/FocusMark.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace OxbaneStudio {

using RuruvavOzed::EQBand;
using RuruvavOzed::EQShape;

namespace {

constexpr double W = EQEditor::graphWidth;
constexpr double H = EQEditor::graphHeight;

QString widthText(double octaves) { return QString::asprintf("%.1f oct", octaves); }

} // namespace

// What assistive technology and the keyboard find in place of the graph: per band a frequency slider
// (0 … 1 over the three decades) that is the band's point and, for shelves and bells, a gain slider
// (−18 … +18 dB), each writing through the editor like a drag. Both stand on the band's disc and wear
// the focus ring round it: round for the frequency, and tall for the gain, which moves the disc up and
// down, so that the eye sees which of the two the keyboard is on. Each is a slider of its own, moved by
// the arrows as any slider is (Right and Up more, Left and Down less), so that the value a reader is
// told of is the one the keyboard is on: the point's Up raised its gain, which a reader on the
// frequency never heard. A slider's value in words is its band ("Bell 2, 800 hertz, plus 0 decibels"),
// told with each change, which a reader hears in the slider's name.
class EQBandSlider : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    EQBandSlider(EQEditor& editor, QWidget* parent, size_t band, bool gain)
        : QWidget(parent), editor_(editor), band_(band), gain_(gain) {
        setObjectName(gain ? QStringLiteral("EQBandGain") : QStringLiteral("EQBandFrequency"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // A disc's square (a gain's as tall as gainReach above and below), that the keyboard reaches
        // and the focus ring goes round.
        setFixedSize(2 * pointRadius, 2 * (gain ? gainReach : pointRadius));
        setFocusPolicy(Qt::TabFocus);
        Platform::ViewKit::FocusMark::wears(this);
        Platform::ViewKit::FocusMark::setCornerRadius(this, pointRadius);
        ControlKeys::takesArrows(this);
        Platform::ViewKit::AccessibleControl::install();
    }
    static constexpr int pointRadius = 10;
    static constexpr int gainReach = 18;

    size_t band() const { return band_; }
    QString accessibleLabel() const override {
        const EQShape shape = editor_.binding().shape();
        if (band_ >= shape.bands.size()) return {};
        return QString::fromStdString(shape.name(band_)) + (gain_ ? QStringLiteral(" gain") : QStringLiteral(" frequency"));
    }
    QString accessibleValueText() const override {
        const EQShape shape = editor_.binding().shape();
        return band_ < shape.bands.size() ? QString::fromStdString(shape.spoken(band_)) : QString();
    }
    double accessibleMinimum() const override { return gain_ ? EQShape::gainRange.lower : 0; }
    double accessibleMaximum() const override { return gain_ ? EQShape::gainRange.upper : 1; }
    double accessibleCurrent() const override {
        const EQShape shape = editor_.binding().shape();
        if (band_ >= shape.bands.size()) return 0;
        const EQBand& band = shape.bands[band_];
        return gain_ ? band.gain : EQGraph::x(band.frequency, 1);
    }
    // Read in its words' hertz and decibels: the frequency's place on the graph, 0 … 1, is nothing a
    // reader hears.
    double accessibleNumberAt(double position) const override {
        return gain_ ? EQShape::spokenDecibels(position) : EQShape::spokenHertz(EQGraph::frequencyAt(position, 1));
    }
    void setAccessibleCurrent(double value) override {
        const EQShape shape = editor_.binding().shape();
        if (band_ >= shape.bands.size()) return;
        EQBand band = shape.bands[band_];
        if (gain_) {
            band.gain = value;
        } else {
            band.frequency = 20 * std::pow(1000.0, value);
            if (RuruvavOzed::isCut(band.kind)) band.on = true;
        }
        editor_.set(int(band_), band);
    }
    // Tells a listening reader the slider's value as it is now.
    void sayValue() { Platform::ViewKit::AccessibleControl::valueChanged(this); }

protected:
    void focusInEvent(QFocusEvent* event) override {
        editor_.selectArriving(int(band_));
        QWidget::focusInEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (!editor_.step(int(band_), gain_, event->key(), event->modifiers())) QWidget::keyPressEvent(event);
    }

private:
    EQEditor& editor_;
    size_t band_;
    bool gain_;
};

// The detail row's width of the selected bell: a studio slider read as "Width" beside the bell it
// belongs to ("Width, Bell 2"), its value in the row's own words ("1.0 oct"), and moved by the arrows
// in tenths of an octave, as the row shows it, so that each press is heard as a new width. The editor
// tells each change once the band has it.
class EQWidthSlider : public StudioSlider {
public:
    explicit EQWidthSlider(QWidget* parent) : StudioSlider(parent) {
        setName(QStringLiteral("Width"));
        setRange(EQShape::widthRange.lower, EQShape::widthRange.upper);
    }
    QString accessibleValueText() const override { return widthText(value()); }
    double accessibleNumberAt(double position) const override { return std::round(position * 10) / 10; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const ControlMath::SliderKey key = ControlMath::sliderKey(event->key());
        if (key == ControlMath::SliderKey::none || event->modifiers() & ~Qt::KeypadModifier)
            return QWidget::keyPressEvent(event);
        const auto [lower, upper] = EQShape::widthRange;
        const double next =
            std::clamp(std::round(ControlMath::keyed(key, value(), EQEditor::widthStep, lower, upper) * 10) / 10, lower, upper);
        if (next != value()) setAccessibleCurrent(next);
    }
};

// The graph: grid, the area under the curve, the curve, one disc per band and, while a point is
// dragged, its readout. Presses go to the editor.
class EQGraphView : public QWidget {
public:
    explicit EQGraphView(EQEditor& editor) : QWidget(&editor), editor_(editor) {
        setObjectName(QStringLiteral("EQGraph"));
        setFixedSize(int(W), int(H));
        setAccessibleName(QStringLiteral("EQ curve"));
    }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) editor_.press(event->position());
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (event->buttons() & Qt::LeftButton)
            editor_.drag(event->position(), event->modifiers() & Qt::AltModifier);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) editor_.release();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) editor_.doubleClick(event->position());
    }

private:
    EQEditor& editor_;
};

void EQGraphView::paintEvent(QPaintEvent*) {
    const StudioPalette palette = studioPalette(this);
    const EQShape shape = editor_.binding_.shape();
    const bool on = editor_.binding_.on();
    const double w = width(), h = height(), m = h / 2;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    QPainterPath ground;
    ground.addRoundedRect(QRectF(0, 0, w, h), 6, 6);
    p.fillPath(ground, palette.surfaceAlt);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 5.5, 5.5);
    p.strokePath(outline, QPen(palette.border, 1));

    const QFont label = Fonts::mono(9);
    p.setFont(label);
    for (const double f : {50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0}) {
        const double x = EQGraph::x(f, w);
        p.fillRect(QRectF(x, 0, 1, h), palette.faint);
        p.setPen(palette.muted);
        const QString text = f >= 1000 ? QString::number(int(f / 1000)) + QStringLiteral("k") : QString::number(int(f));
        p.drawText(QPointF(x + 3, h - 3 - p.fontMetrics().descent()), text);
    }
    for (const int dB : {-12, -6, 0, 6, 12}) {
        const double y = EQGraph::y(dB, h);
        p.fillRect(QRectF(0, y, w, 1), dB == 0 ? palette.border : palette.faint);
        p.setPen(palette.muted);
        p.drawText(QPointF(3, y - 2 - p.fontMetrics().descent()),
                   dB > 0 ? QStringLiteral("+%1").arg(dB) : QString::number(dB));
    }

    const QPainterPath curve = EQGraph::curve(shape, QSizeF(w, h), editor_.sampleRate_);
    QPainterPath area = curve;
    area.lineTo(w, m);
    area.lineTo(0, m);
    area.closeSubpath();
    QColor fill = on ? palette.accentSoft : palette.faint;
    if (!on) fill.setAlphaF(fill.alphaF() * 0.4f);
    p.fillPath(area, fill);
    p.setPen(QPen(on ? palette.accent : palette.muted, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);

    for (size_t i = 0; i < shape.bands.size(); ++i) {
        const EQBand& band = shape.bands[i];
        const bool selected = int(i) == editor_.selected_;
        const bool sounding = band.on && on;
        const QPointF at(EQGraph::x(band.frequency, w),
                         m - (m - 10) * (RuruvavOzed::isCut(band.kind) ? 0 : band.gain / 18));
        const double r = selected ? 8 : 6.5;
        p.setBrush(sounding ? (band.isFlat() ? palette.surface : palette.accent) : palette.surfaceAlt);
        p.setPen(QPen(selected ? palette.text : sounding ? palette.accent : palette.muted, selected ? 2 : 1.5));
        p.drawEllipse(at, r, r);
    }

    if (const auto index = editor_.dragging_; index && *index < int(shape.bands.size())) {
        const EQBand& band = shape.bands[size_t(*index)];
        const double px = EQGraph::x(band.frequency, w);
        const double py = m - (m - 10) * (RuruvavOzed::isCut(band.kind) ? 0 : band.gain / 18);
        const QPointF centre(std::min(std::max(px, 96.0), w - 96), py < 30 ? py + 22 : py - 18);
        p.setFont(Fonts::mono(11, QFont::DemiBold));
        p.setPen(palette.text);
        const QString text = EQEditor::readout(band);
        const QRectF box(centre.x() - 96, centre.y() - 10, 192, 20);
        p.drawText(box, Qt::AlignCenter, text);
    }
}

EQEditor::EQEditor(EQBinding binding, double sampleRate, QWidget* parent)
    : QWidget(parent), binding_(std::move(binding)), sampleRate_(sampleRate) {
    setObjectName(QStringLiteral("EQEditor"));
    setFont(Fonts::system(12));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    bypass_ = new ToggleChip(QStringLiteral("EQ on"), studioPalette(this).accent, this);
    bypass_->setSymbol(QStringLiteral("power"));
    bypass_->setToolTip(QStringLiteral("Off compares with flat"));
    connect(bypass_, &QAbstractButton::clicked, this, [this] {
        binding_.setOn(!binding_.on());
        follow();
    });
    menu_ = new ShapesMenu(binding_.shape, [this](const EQShape& shape) {
        if (shape != binding_.shape()) binding_.setShape(shape);
        follow();
    }, this);
    flat_ = new StudioButton(QStringLiteral("Flat"), StudioButtonStyle::Weight::bordered, this);
    connect(flat_, &QAbstractButton::clicked, this, [this] {
        binding_.setShape(EQShape::flat());
        follow();
    });
    auto* hint = new StudioText(QStringLiteral("Drag a point · Alt-drag a bell for its width · double-click to reset"),
                                Fonts::system(10), &StudioPalette::muted, this);
    header->addWidget(bypass_);
    header->addWidget(menu_);
    header->addWidget(flat_);
    header->addStretch(1);
    header->addWidget(hint);
    column->addLayout(header);

    graph_ = new EQGraphView(*this);
    column->addWidget(graph_);
    const EQShape initial = binding_.shape();
    // The graph's sliders in band order, each band's frequency before its gain, as a reader's walk of
    // the graph meets them; Tab walks them in the same order (focusNextPrevChild), wherever the points
    // stand.
    for (size_t i = 0; i < initial.bands.size(); ++i) {
        points_.push_back(new EQBandSlider(*this, graph_, i, false));
        gains_.push_back(RuruvavOzed::isCut(initial.bands[i].kind) ? nullptr : new EQBandSlider(*this, graph_, i, true));
    }

    auto* detail = new QHBoxLayout;
    detail->setSpacing(10);
    bandName_ = new StudioText({}, Fonts::system(12, QFont::DemiBold), nullptr, this);
    bandName_->setFixedWidth(74);
    frequency_ = new StudioText({}, Fonts::tabular(12), nullptr, this);
    frequency_->setFixedWidth(62);
    cutChip_ = new ToggleChip(QStringLiteral("In"), studioPalette(this).accent, this);
    cutChip_->setFixedWidth(28);
    cutChip_->setToolTip(QStringLiteral("12 dB per octave"));
    connect(cutChip_, &QAbstractButton::clicked, this, [this] {
        const EQShape shape = binding_.shape();
        const int i = std::min<int>(selected_, int(shape.bands.size()) - 1);
        if (i < 0) return;
        EQBand band = shape.bands[size_t(i)];
        band.on = !band.on;
        set(i, band);
    });
    cutNote_ = new StudioText(QStringLiteral("12 dB per octave"), Fonts::system(12), &StudioPalette::muted, this);
    gain_ = new StudioText({}, Fonts::tabular(12), nullptr, this);
    gain_->setFixedWidth(62);
    widthLabel_ = new StudioText(QStringLiteral("Width"), Fonts::system(12), &StudioPalette::muted, this);
    width_ = new EQWidthSlider(this);
    width_->setFixedWidth(110);
    width_->setToolTip(QStringLiteral("How wide the bell is, in octaves"));
    connect(width_, &StudioSlider::valueEdited, this, [this](double value) {
        const EQShape shape = binding_.shape();
        const int i = std::min<int>(selected_, int(shape.bands.size()) - 1);
        if (i < 0) return;
        EQBand band = shape.bands[size_t(i)];
        band.width = value;
        set(i, band);
    });
    widthText_ = new StudioText({}, Fonts::tabular(12), &StudioPalette::muted, this);
    reset_ = new StudioButton(QStringLiteral("Reset point"), StudioButtonStyle::Weight::quiet, this);
    connect(reset_, &QAbstractButton::clicked, this, [this] {
        resetBand(std::min<int>(selected_, int(binding_.shape().bands.size()) - 1));
    });
    for (QWidget* w : std::initializer_list<QWidget*>{bandName_, frequency_, cutChip_, cutNote_, gain_, widthLabel_,
                                                      width_, widthText_})
        detail->addWidget(w);
    detail->addStretch(1);
    detail->addWidget(reset_);
    detailRow_ = new QWidget(this);
    detailRow_->setFixedWidth(int(W));
    detailRow_->setLayout(detail);
    detail->setContentsMargins(0, 0, 0, 0);
    column->addWidget(detailRow_);
    follow();
}

void EQEditor::setPresets(std::vector<RuruvavOzed::PedalPreset> presets) { menu_->setPresets(std::move(presets)); }

void EQEditor::setActions(EQShapeActions actions) { menu_->setActions(std::move(actions)); }

void EQEditor::refresh() { follow(); }

QPointF EQEditor::point(const EQBand& band) {
    return {EQGraph::x(band.frequency, W), RuruvavOzed::isCut(band.kind) ? 120 : 120 - 110 * band.gain / 18};
}

int EQEditor::nearest(const EQShape& shape, QPointF at) {
    if (shape.bands.size() < 2) return 0;
    int best = 0;
    double distance = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < shape.bands.size(); ++i) {
        const QPointF d = point(shape.bands[i]) - at;
        const double length = std::hypot(d.x(), d.y());
        if (length < distance) {
            distance = length;
            best = int(i);
        }
    }
    return best;
}

double EQEditor::gainAt(double y) {
    // + 0.0 turns a rounded -0 into 0, which reads "+0.0 dB".
    return std::round((120 - y) / 110 * 18 * 10) / 10 + 0.0;
}

QString EQEditor::readout(const EQBand& band) {
    QString text = QString::fromStdString(EQShape::frequencyText(band.frequency));
    if (RuruvavOzed::isCut(band.kind)) return text;
    text += QStringLiteral(" · ") + QString::fromStdString(EQShape::gainText(band.gain));
    if (band.kind == RuruvavOzed::EQBandKind::bell) text += QStringLiteral(" · ") + widthText(band.width);
    return text;
}

QString EQEditor::detailText() const {
    QStringList parts;
    for (StudioText* text : {bandName_, frequency_, cutNote_, gain_, widthLabel_, widthText_})
        if (!text->isHidden()) parts << text->text();
    if (!cutChip_->isHidden()) parts.insert(2, cutChip_->text());
    return parts.join(QStringLiteral(" | "));
}

void EQEditor::set(int index, const EQBand& band) {
    const EQShape before = binding_.shape();
    if (index < 0 || index >= int(before.bands.size())) return;
    EQShape copy = before;
    copy.bands[size_t(index)] = band;
    copy.normalize();
    if (copy == before) {
        follow();
        return;
    }
    binding_.setShape(copy);
    follow();
    // Each slider whose words changed is told, once the band has taken the change: a band's frequency
    // and gain sliders both read the band in words, the width slider only its width, and only while it
    // shows this band.
    const EQBand& was = before.bands[size_t(index)];
    const EQBand& is = copy.bands[size_t(index)];
    if ((was.frequency != is.frequency || was.gain != is.gain || was.on != is.on) && size_t(index) < points_.size()) {
        points_[size_t(index)]->sayValue();
        if (EQBandSlider* gain = gains_[size_t(index)]) gain->sayValue();
    }
    if (was.width != is.width && index == selected_ && width_->isVisibleTo(this))
        Platform::ViewKit::AccessibleControl::valueChanged(width_);
}

std::vector<QWidget*> EQEditor::points() const { return {points_.begin(), points_.end()}; }

QWidget* EQEditor::gainSlider(size_t index) const { return index < gains_.size() ? gains_[index] : nullptr; }

std::vector<EQEditor::Stop> EQEditor::stops() const {
    std::vector<Stop> walk;
    const QList<QWidget*> all = ReadingOrder::stops(const_cast<EQEditor*>(this));
    for (QWidget* control : all)
        if (!graph_->isAncestorOf(control) && !detailRow_->isAncestorOf(control)) walk.push_back({control});
    const EQShape shape = binding_.shape();
    for (size_t i = 0; i < shape.bands.size() && i < points_.size(); ++i) {
        walk.push_back({points_[i], int(i)});
        if (gains_[i]) walk.push_back({gains_[i], int(i)});
        if (shape.bands[i].kind == RuruvavOzed::EQBandKind::bell) walk.push_back({width_, int(i)});
    }
    for (QWidget* control : all)
        if (detailRow_->isAncestorOf(control) && control != width_) walk.push_back({control});
    return walk;
}

bool EQEditor::focusNextPrevChild(bool next) {
    const std::vector<Stop> walk = stops();
    QWidget* focus = QApplication::focusWidget();
    // Where the keyboard is: the focus widget or the stop that holds it (a menu button's inner part).
    auto at = walk.end();
    for (QWidget* w = focus; w && w != this && at == walk.end(); w = w->parentWidget())
        at = std::find_if(walk.begin(), walk.end(), [&](const Stop& stop) {
            return stop.control == w && (w != width_ || stop.band == selected_);
        });
    if (at == walk.end()) return QWidget::focusNextPrevChild(next);
    const auto index = at - walk.begin();
    const auto count = std::ptrdiff_t(walk.size());
    const bool leaves = next ? index + 1 == count : index == 0;
    // Past its first or last stop the keyboard leaves the editor as the window walks its controls; an
    // editor that is the window goes round.
    if (leaves && !isWindow()) return QWidget::focusNextPrevChild(next);
    const Stop& to = walk[size_t((index + (next ? 1 : count - 1)) % count)];
    // The width slider is the selected bell's: its bell is selected first, which shows it.
    if (to.control == width_) select(to.band);
    to.control->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void EQEditor::select(int index) {
    if (index == selected_) return;
    selected_ = index;
    follow();
}

void EQEditor::selectArriving(int index) {
    // Qt tells a reader where the keyboard went after the control's own focus-in, where the band is
    // selected: the width renamed there for its new bell (and moved to its width) is told while the
    // reader is still on the width it left, and it says the next bell's width ("Width, Bell 3")
    // before the stop it went to. Told on the next turn, it reaches a reader already on that stop,
    // which says nothing of it.
    widthNameLater_ = true;
    select(index);
    widthNameLater_ = false;
    QMetaObject::invokeMethod(this, [this] { followWidth(); }, Qt::QueuedConnection);
}

void EQEditor::followWidth() {
    const EQShape shape = binding_.shape();
    const int i = std::min<int>(selected_, int(shape.bands.size()) - 1);
    if (i < 0) return;
    const EQBand& band = shape.bands[size_t(i)];
    width_->setValue(band.width);
    // The bell the width belongs to, after its label; told as a new name as the selection moves.
    if (band.kind == RuruvavOzed::EQBandKind::bell) width_->setAccessibleContext(QString::fromStdString(shape.name(size_t(i))));
}

bool EQEditor::step(int index, bool gain, int key, Qt::KeyboardModifiers modifiers) {
    const EQShape shape = binding_.shape();
    if (index < 0 || index >= int(shape.bands.size())) return false;
    const ControlMath::SliderKey moved = ControlMath::sliderKey(key);
    if (moved == ControlMath::SliderKey::none || modifiers & ~Qt::KeypadModifier) return false;
    EQBand band = shape.bands[size_t(index)];
    if (gain) {
        if (RuruvavOzed::isCut(band.kind)) return false;
        // In tenths of a decibel, as the graph's drag sets it; + 0.0 turns a rounded -0 into 0.
        const auto [lower, upper] = EQShape::gainRange;
        band.gain = std::round(ControlMath::keyed(moved, band.gain, gainStep, lower, upper) * 10) / 10 + 0.0;
    } else {
        const double x = ControlMath::keyed(moved, EQGraph::x(band.frequency, 1), frequencyStep, 0, 1);
        band.frequency = 20 * std::pow(1000.0, x);
        if (RuruvavOzed::isCut(band.kind)) band.on = true;
    }
    selected_ = index;
    set(index, band);
    return true;
}

void EQEditor::resetBand(int index) {
    EQShape copy = binding_.shape();
    const EQShape& flat = EQShape::flat();
    if (index < 0 || index >= int(copy.bands.size()) || size_t(index) >= flat.bands.size()) return;
    copy.bands[size_t(index)] = flat.bands[size_t(index)];
    binding_.setShape(copy);
    follow();
}

void EQEditor::press(QPointF at) {
    start_ = at;
    dragging_.reset();
    drag(at, false);
}

void EQEditor::drag(QPointF at, bool widthOnly) {
    const EQShape shape = binding_.shape();
    if (shape.bands.empty()) return;
    if (!dragging_) {
        dragging_ = nearest(shape, start_);
        selected_ = *dragging_;
        widthAtStart_ = shape.bands[size_t(*dragging_)].width;
    }
    EQBand band = shape.bands[size_t(*dragging_)];
    const QPointF moved = at - start_;
    if (band.kind == RuruvavOzed::EQBandKind::bell && widthOnly) {
        band.width = widthAtStart_ * std::pow(2.0, moved.y() / 70);
    } else {
        if (std::abs(moved.x()) + std::abs(moved.y()) <= 1) {
            follow();
            return;
        }
        band.frequency = EQGraph::frequencyAt(std::clamp(at.x(), 0.0, W), W);
        if (RuruvavOzed::isCut(band.kind))
            band.on = true;
        else
            band.gain = gainAt(at.y());
    }
    set(*dragging_, band);
}

void EQEditor::release() {
    dragging_.reset();
    follow();
}

void EQEditor::doubleClick(QPointF at) {
    const EQShape shape = binding_.shape();
    if (shape.bands.empty()) return;
    selected_ = nearest(shape, at);
    resetBand(selected_);
}

void EQEditor::follow() {
    const StudioPalette palette = studioPalette(this);
    const EQShape shape = binding_.shape();
    const bool on = binding_.on();
    bypass_->setText(on ? QStringLiteral("EQ on") : QStringLiteral("Bypassed"));
    bypass_->setOn(on);
    bypass_->setColor(palette.accent);
    flat_->setEnabled(!shape.isFlat());
    menu_->refresh();

    const int i = std::min<int>(selected_, int(shape.bands.size()) - 1);
    const bool any = i >= 0;
    const EQBand band = any ? shape.bands[size_t(i)] : EQBand{};
    const bool cut = RuruvavOzed::isCut(band.kind);
    const bool bell = band.kind == RuruvavOzed::EQBandKind::bell;
    bandName_->setText(any ? QString::fromStdString(shape.name(size_t(i))) : QString());
    frequency_->setText(QString::fromStdString(EQShape::frequencyText(band.frequency)));
    // Only a cut's, and before it shows: the chip's name and state are told to a reader as they change,
    // which every Tab through the bells told the hidden chip ("Bell 2 in", checked). The name is set
    // only when it changes, and first, so that the chip never reads as its bare "In" or "Out".
    if (cut) {
        if (const QString chipName = bandName_->text() + QStringLiteral(" in"); cutChip_->accessibleName() != chipName)
            cutChip_->setAccessibleName(chipName);
        cutChip_->setText(band.on ? QStringLiteral("In") : QStringLiteral("Out"));
        cutChip_->setOn(band.on);
    }
    cutChip_->setVisible(cut);
    cutNote_->setVisible(cut);
    cutChip_->setColor(palette.accent);
    gain_->setVisible(!cut);
    gain_->setText(QString::fromStdString(EQShape::gainText(band.gain)));
    widthLabel_->setVisible(bell);
    width_->setVisible(bell);
    widthText_->setVisible(bell);
    widthText_->setText(widthText(band.width));
    const EQShape& flat = EQShape::flat();
    reset_->setEnabled(any && size_t(i) < flat.bands.size() && band != flat.bands[size_t(i)]);
    if (!widthNameLater_) followWidth();
    for (size_t b = 0; b < points_.size() && b < shape.bands.size(); ++b) {
        const QPointF at = point(shape.bands[b]);
        for (QWidget* slider : {static_cast<QWidget*>(points_[b]), static_cast<QWidget*>(gains_[b])})
            if (slider)
                slider->move(int(std::lround(at.x())) - slider->width() / 2, int(std::lround(at.y())) - slider->height() / 2);
    }
    graph_->update();
}

} // namespace OxbaneStudio
