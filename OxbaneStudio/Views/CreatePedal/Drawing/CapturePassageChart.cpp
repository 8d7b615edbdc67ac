#include "OxbaneStudio/Views/CreatePedal/Drawing/CapturePassageChart.h"

#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/CreatePedal/Drawing/CaptureDrawingKit.h"
#include "OxbaneStudio/Views/CreatePedal/Window/CapturePanelKit.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/Shapes.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

using Platform::ViewKit::Shape;
using RuruvavOzed::CapturePassage;

namespace OxbaneStudio {

namespace {

constexpr double boxGap = 2;
QFont boxFont() { return Fonts::system(9, QFont::DemiBold); }

QString fromStd(const std::string& text) { return QString::fromStdString(text); }

} // namespace

double passageBarWidth(double width, const CapturePassage& passage)
{
    const int sections = int(passage.sections.size());
    const double total = passage.bars() < 2 ? 1 : passage.bars();
    return (width - (sections - 1) * boxGap) / total;
}

std::vector<QRectF> passageBoxes(double width, const CapturePassage& passage)
{
    const double bar = passageBarWidth(width, passage);
    std::vector<QRectF> out;
    double x = 0;
    for (const auto& section : passage.sections) {
        const double w = std::max(bar * section.bars, 1.0);
        out.emplace_back(x, 0, w, 26);
        x += w + boxGap;
    }
    return out;
}

QString passageSectionHelp(const CapturePassage::Section& section)
{
    return fromStd(section.title) + QString::fromUtf8(" — ") + QString::number(section.bars) + " bar" +
           (section.bars == 1 ? "" : "s") + ": " + fromStd(section.play);
}

// --- CapturePassageStrip

CapturePassageStrip::CapturePassageStrip(QWidget* parent) : QWidget(parent)
{
    setObjectName("passageStrip");
    setFixedHeight(26);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(true);
}

void CapturePassageStrip::set(const CapturePassage& passage, std::optional<int> current)
{
    if (passage == passage_ && current == current_)
        return;
    passage_ = passage;
    current_ = current;
    update();
}

bool CapturePassageStrip::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const std::vector<QRectF> boxes = passageBoxes(width(), passage_);
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].contains(help->pos())) {
                QToolTip::showText(help->globalPos(), passageSectionHelp(passage_.sections[i]), this);
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

void CapturePassageStrip::paintEvent(QPaintEvent*)
{
    const StudioPalette palette = studioPalette(this);
    const std::vector<QRectF> boxes = passageBoxes(width(), passage_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (size_t i = 0; i < boxes.size(); ++i) {
        const bool current = current_ == int(i);
        Shape::rounded(4).fill(painter, boxes[i], current ? palette.accent : palette.surface);
        const QRectF label = boxes[i].adjusted(2, 0, -2, 0);
        if (label.width() <= 0)
            continue;
        const FittedText title = fitText(fromStd(passage_.sections[i].title), boxFont(), label.width(), 1, 0.5);
        painter.setPen(current ? palette.onAccent : palette.muted);
        drawFittedText(painter, QRectF(label.left(), label.center().y() - title.height / 2, label.width(), title.height), title,
                       Qt::AlignHCenter);
    }
}

// --- CapturePassageChart

CapturePassageChart::CapturePassageChart(QWidget* parent)
    : QWidget(parent),
      strip_(new CapturePassageStrip),
      now_(new QWidget),
      barText_(new StudioText({}, Fonts::mono(12, QFont::DemiBold))),
      placeText_(new StudioText({}, Fonts::system(12), &StudioPalette::accent)),
      playText_(new WrappedText(Fonts::system(12), 0, nullptr)),
      order_(new QWidget),
      orderRows_(new QVBoxLayout(order_))
{
    setObjectName("passageChart");
    barText_->setObjectName("barText");
    placeText_->setObjectName("placeText");
    playText_->setObjectName("playText");
    order_->setObjectName("runningOrder");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(strip_);
    auto* nowLayout = new QVBoxLayout(now_);
    nowLayout->setContentsMargins(0, 0, 0, 0);
    nowLayout->setSpacing(4);
    auto* numbers = new QHBoxLayout;
    numbers->setSpacing(10);
    numbers->addWidget(barText_);
    numbers->addWidget(placeText_);
    numbers->addStretch(1);
    nowLayout->addLayout(numbers);
    nowLayout->addWidget(playText_);
    layout->addWidget(now_);
    orderRows_->setContentsMargins(0, 0, 0, 0);
    orderRows_->setSpacing(3);
    layout->addWidget(order_);
}

void CapturePassageChart::set(const CapturePassage& passage, std::optional<int> bar)
{
    const bool newPassage = !built_ || !(passage == passage_);
    passage_ = passage;
    bar_ = bar;
    built_ = true;
    if (newPassage)
        rebuildOrder();

    std::optional<int> current;
    std::optional<std::pair<CapturePassage::Section, int>> section;
    if (bar)
        section = passage_.section(*bar);
    if (section) {
        for (size_t i = 0; i < passage_.sections.size(); ++i)
            if (passage_.sections[i] == section->first) {
                current = int(i);
                break;
            }
    }
    strip_->set(passage_, current);
    now_->setVisible(section.has_value());
    order_->setVisible(!section.has_value());
    if (section) {
        barText_->setText(QString("Bar %1 of %2").arg(*bar + 1).arg(passage_.bars()));
        placeText_->setText(fromStd(section->first.title) + QString::fromUtf8(" — bar ") + QString::number(*bar - section->second + 1) +
                            " of " + QString::number(section->first.bars));
        playText_->setText(fromStd(section->first.play));
    }
    QStringList spoken;
    if (section)
        spoken << barText_->text() << placeText_->text() << playText_->text();
    else
        for (const auto& s : passage_.sections)
            spoken << QString::number(s.bars) + " " + fromStd(s.title) + ", " + fromStd(s.play);
    setAccessibleName(spoken.join(". "));
}

QString CapturePassageChart::barText() const { return now_->isVisibleTo(this) ? barText_->text() : QString(); }
QString CapturePassageChart::placeText() const { return now_->isVisibleTo(this) ? placeText_->text() : QString(); }

void CapturePassageChart::rebuildOrder()
{
    clearCaptureRows(orderRows_);
    for (const auto& section : passage_.sections) {
        auto* row = new QWidget;
        row->setObjectName(fromStd("section-" + section.id));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        auto* bars = new StudioText(QString::number(section.bars), Fonts::mono(11), &StudioPalette::muted);
        bars->setFixedWidth(18);
        auto* title = new StudioText(fromStd(section.title), Fonts::system(11, QFont::DemiBold));
        title->setFixedWidth(96);
        auto* play = new WrappedText(Fonts::system(11), 0, &StudioPalette::muted);
        play->setText(fromStd(section.play));
        line->addWidget(bars, 0, Qt::AlignTop);
        line->addWidget(title, 0, Qt::AlignTop);
        line->addWidget(play, 1, Qt::AlignTop);
        orderRows_->addWidget(row);
    }
}

} // namespace OxbaneStudio
