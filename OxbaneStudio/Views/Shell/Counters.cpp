#include "OxbaneStudio/Views/Shell/Counters.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace OxbaneStudio {

namespace {
QFont captionFont() { return Fonts::system(9); }
QFont valueFont() { return Fonts::mono(20, QFont::Medium); }
}  // namespace

Counters::Counters(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("Counters"));
    // It paints its whole rectangle, so a repaint of the counters repaints nothing under them.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(model_.live, &LiveState::changed, this, &Counters::follow);
    connect(&model_, &AppModel::changed, this, &Counters::follow);
    follow();
}

QString Counters::barBeatText(const RuruvavOzed::TempoGrid& grid, qint64 playhead) {
    const auto [bar, beat] = grid.barBeat(playhead);
    return QStringLiteral("%1 \u00B7 %2").arg(bar).arg(beat);
}

QString Counters::timeText(qint64 playhead, double sampleRate) {
    const double seconds = sampleRate > 0 && playhead > 0 ? double(playhead) / sampleRate : 0;
    // Rounded first, so 59.996 s reads 1:00.00 and never 0:60.00.
    const qint64 hundredths = std::llround(seconds * 100);
    const qint64 minutes = hundredths / 6000;
    return QString::asprintf("%lld:%05.2f", static_cast<long long>(minutes), double(hundredths % 6000) / 100);
}

void Counters::follow() {
    const RuruvavOzed::TempoGrid grid = model_.grid();
    const QString barBeat = barBeatText(grid, model_.live->playhead);
    const QString time = timeText(model_.live->playhead, grid.sampleRate);
    if (barBeat == barBeat_ && time == time_) return;
    barBeat_ = barBeat;
    time_ = time;
    update();
}

QSize Counters::sizeHint() const {
    const double height = QFontMetricsF(captionFont()).height() + QFontMetricsF(valueFont()).height();
    return {2 * columnWidth + columnGap, int(std::ceil(height))};
}

void Counters::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const StudioPalette palette = studioPalette(this);
    painter.fillRect(rect(), palette.background);
    const double captionHeight = QFontMetricsF(captionFont()).height();
    const double valueHeight = QFontMetricsF(valueFont()).height();
    const std::pair<QString, QString> columns[] = {{QStringLiteral("BAR \u00B7 BEAT"), barBeat_},
                                                   {QStringLiteral("TIME"), time_}};
    double x = 0;
    for (const auto& [caption, value] : columns) {
        painter.setFont(captionFont());
        painter.setPen(palette.muted);
        painter.drawText(QRectF(x, 0, columnWidth, captionHeight), Qt::AlignLeft | Qt::AlignVCenter, caption);
        painter.setFont(valueFont());
        painter.setPen(palette.text);
        painter.drawText(QRectF(x, captionHeight, columnWidth, valueHeight), Qt::AlignLeft | Qt::AlignVCenter, value);
        x += columnWidth + columnGap;
    }
}

}  // namespace OxbaneStudio
