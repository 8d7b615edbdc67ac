#include "OxbaneStudio/Views/EQ/EQEditor.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/EQ/EQGraph.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/Shell/ControlKeys.h"
#include "Platform/ViewKit/AccessibleControl.h"
#include "Platform/ViewKit/FocusMark.h"

#include <QAccessible>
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
// (0 … 1 over the three decades) that is the band's point, and, for shelves and bells, a gain slider
// (−18 … +18 dB), each writing through the editor like a drag. Tab walks the points low to high, as
// they stand; on a point Left and Right move its frequency, Up and Down its gain, Alt+Up and Alt+Down
// a bell's width, and each move is told to a listening reader as the point's new value. The value in
// words goes out as the point's description too, with each change: the bus's value is a bare number
// (Qt's bridge carries no value text), which said "0.58402" for the frequency and the same number again
// for a gain.
class EQBandSlider : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    EQBandSlider(EQEditor& editor, QWidget* parent, size_t band, bool gain)
        : QWidget(parent), editor_(editor), band_(band), gain_(gain) {
        setObjectName(gain ? QStringLiteral("EQBandGain") : QStringLiteral("EQBandFrequency"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        if (gain) {
            setGeometry(0, 0, 1, 1);
        } else {
            // The point: a disc's square, that the keyboard reaches and the focus ring goes round.
            setFixedSize(2 * pointRadius, 2 * pointRadius);
            setFocusPolicy(Qt::TabFocus);
            Platform::ViewKit::FocusMark::wears(this);
            Platform::ViewKit::FocusMark::setCornerRadius(this, pointRadius);
            ControlKeys::takesArrows(this);
        }
        Platform::ViewKit::AccessibleControl::install();
    }
    static constexpr int pointRadius = 10;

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
    void sayValue() {
        QAccessibleValueChangeEvent changed(this, accessibleCurrent());
        QAccessible::updateAccessibility(&changed);
    }

protected:
    void focusInEvent(QFocusEvent* event) override {
        editor_.select(int(band_));
        QWidget::focusInEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (gain_ || !editor_.nudge(int(band_), event->key(), event->modifiers())) QWidget::keyPressEvent(event);
    }

private:
    EQEditor& editor_;
    size_t band_;
    bool gain_;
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
    for (size_t i = 0; i < initial.bands.size(); ++i) {
        // Each point stands in a strip as tall as the graph: the strips side by side read left to
        // right, low to high, wherever the points' levels put them.
        auto* strip = new QWidget(graph_);
        strip->setAttribute(Qt::WA_TransparentForMouseEvents);
        strip->setFocusPolicy(Qt::NoFocus);
        points_.push_back(new EQBandSlider(*this, strip, i, false));
        if (!RuruvavOzed::isCut(initial.bands[i].kind))
            gains_.push_back(new EQBandSlider(*this, graph_, i, true));
        else
            gains_.push_back(nullptr);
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
    width_ = new StudioSlider(this);
    width_->setRange(EQShape::widthRange.lower, EQShape::widthRange.upper);
    width_->setFixedWidth(110);
    width_->setToolTip(QStringLiteral("How wide the bell is, in octaves"));
    width_->setName(QStringLiteral("Width"));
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
    auto* detailRow = new QWidget(this);
    detailRow->setFixedWidth(int(W));
    detailRow->setLayout(detail);
    detail->setContentsMargins(0, 0, 0, 0);
    column->addWidget(detailRow);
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

QString EQEditor::described(const EQShape& shape, size_t index) {
    if (index >= shape.bands.size()) return {};
    QString text = QString::fromStdString(shape.spoken(index));
    if (shape.bands[index].kind == RuruvavOzed::EQBandKind::bell)
        text += QStringLiteral(", width ") + widthText(shape.bands[index].width);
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
    EQShape copy = binding_.shape();
    if (index < 0 || index >= int(copy.bands.size())) return;
    copy.bands[size_t(index)] = band;
    copy.normalize();
    const bool changed = copy != binding_.shape();
    if (changed) binding_.setShape(copy);
    follow();
    if (changed && size_t(index) < points_.size()) {
        points_[size_t(index)]->sayValue();
        if (EQBandSlider* gain = gains_[size_t(index)]) gain->sayValue();
    }
}

std::vector<QWidget*> EQEditor::points() const { return {points_.begin(), points_.end()}; }

void EQEditor::select(int index) {
    if (index == selected_) return;
    selected_ = index;
    follow();
}

bool EQEditor::nudge(int index, int key, Qt::KeyboardModifiers modifiers) {
    const EQShape shape = binding_.shape();
    if (index < 0 || index >= int(shape.bands.size())) return false;
    EQBand band = shape.bands[size_t(index)];
    const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down;
    if (vertical && (modifiers & Qt::AltModifier) && band.kind == RuruvavOzed::EQBandKind::bell) {
        // In tenths, as the detail row shows it, so each press is heard as a new width.
        band.width = std::round((band.width + (key == Qt::Key_Down ? widthStep : -widthStep)) * 10) / 10;
        selected_ = index;
        set(index, band);
        return true;
    }
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const double x = EQGraph::x(band.frequency, 1) + (key == Qt::Key_Right ? frequencyStep : -frequencyStep);
        band.frequency = 20 * std::pow(1000.0, std::clamp(x, 0.0, 1.0));
        if (RuruvavOzed::isCut(band.kind)) band.on = true;
        break;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (RuruvavOzed::isCut(band.kind)) return false;
        band.gain = std::round((band.gain + (key == Qt::Key_Up ? gainStep : -gainStep)) * 10) / 10 + 0.0;
        break;
    default: return false;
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
    cutChip_->setVisible(cut);
    cutNote_->setVisible(cut);
    cutChip_->setText(band.on ? QStringLiteral("In") : QStringLiteral("Out"));
    cutChip_->setOn(band.on);
    cutChip_->setColor(palette.accent);
    // Set only when it changes: each setting is told to a reader as a new name.
    if (const QString chipName = bandName_->text() + QStringLiteral(" in"); cutChip_->accessibleName() != chipName)
        cutChip_->setAccessibleName(chipName);
    gain_->setVisible(!cut);
    gain_->setText(QString::fromStdString(EQShape::gainText(band.gain)));
    widthLabel_->setVisible(bell);
    width_->setVisible(bell);
    widthText_->setVisible(bell);
    width_->setValue(band.width);
    widthText_->setText(widthText(band.width));
    const EQShape& flat = EQShape::flat();
    reset_->setEnabled(any && size_t(i) < flat.bands.size() && band != flat.bands[size_t(i)]);
    width_->setName(bandName_->text() + QStringLiteral(" width"));
    for (EQBandSlider* pointView : points_) {
        if (pointView->band() >= shape.bands.size()) continue;
        const QPointF at = point(shape.bands[pointView->band()]);
        const int r = EQBandSlider::pointRadius;
        pointView->parentWidget()->setGeometry(int(std::lround(at.x())) - r, 0, 2 * r, int(H));
        pointView->move(0, int(std::lround(at.y())) - r);
        const QString said = described(shape, pointView->band());
        if (pointView->accessibleDescription() != said) pointView->setAccessibleDescription(said);
    }
    graph_->update();
}

} // namespace OxbaneStudio
