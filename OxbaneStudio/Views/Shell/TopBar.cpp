/*
 * Puts the brand in a layout at the left and paints the song's line by hand in the middle. On
 * AppModel::changed, follow() builds a new SongLine and, if it differs from line_, stores it and
 * asks for a repaint. paintEvent() reads the song's data from line_ alone, so anything new to be
 * shown there has to become part of SongLine, or its changes will not repaint the bar.
 */
#include "OxbaneStudio/Views/Shell/TopBar.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Shell/BrandMark.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "RuruvavOzed/Export/Exporter.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

namespace OxbaneStudio {

namespace {
constexpr int brandSpacing = 7;
constexpr double lineSpacing = 8;

QFont lineFont()
{
    return Fonts::system(12, QFont::Medium);
}

// The tempo's digits take one width, so the centred line does not shift as the tempo changes.
QFont tempoFont()
{
    return Fonts::tabular(12, QFont::Medium);
}
} // namespace

TopBar::TopBar(AppModel& model, QWidget* parent) : QWidget(parent), model_(model)
{
    setObjectName(QStringLiteral("TopBar"));
    setFixedHeight(barHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    brand_ = new QWidget(this);
    brand_->setObjectName(QStringLiteral("BrandRow"));
    brand_->setAccessibleName(QStringLiteral("Oxbane Studio"));
    auto* row = new QHBoxLayout(brand_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(brandSpacing);
    auto* emblem = new BrandMark(Brand::Mark::emblem, true, brand_);
    emblem->setHeight(22);
    auto* wordmark = new BrandMark(Brand::Mark::wordmark, false, brand_);
    wordmark->setHeight(13);
    auto* studio = new StudioText(QStringLiteral("Studio"), Fonts::system(13, QFont::DemiBold), &StudioPalette::muted,
                                  brand_);
    studio->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (QWidget* part : {static_cast<QWidget*>(emblem), static_cast<QWidget*>(wordmark), static_cast<QWidget*>(studio)})
        row->addWidget(part, 0, Qt::AlignVCenter);

    auto* bar = new QHBoxLayout(this);
    bar->setContentsMargins(brandInset, 0, 0, 0);
    bar->addWidget(brand_, 0, Qt::AlignVCenter);
    // The stretch holds the brand at the left. The layout knows nothing of the painted line, which
    // keeps clear of the brand only through centreMargin.
    bar->addStretch(1);

    connect(&model_, &AppModel::changed, this, &TopBar::follow);
    follow();
}

// Gives nullopt while no song is open, which leaves the middle empty. An empty key is passed on as
// it is, and paintEvent() then leaves that part out.
std::optional<TopBar::SongLine> TopBar::songLine(const AppModel& model)
{
    if (!model.doc)
        return std::nullopt;
    const RuruvavOzed::Song& song = model.doc->song;
    return SongLine{song.name.empty() ? QStringLiteral("Untitled") : QString::fromStdString(song.name),
                    QString::fromStdString(RuruvavOzed::Exporter::bpmString(song.bpm)) + QStringLiteral(" BPM"),
                    QString::fromStdString(song.key)};
}

void TopBar::follow()
{
    auto line = songLine(model_);
    // Changes that leave name, tempo and key alone end here without a repaint.
    if (line == line_)
        return;
    line_ = std::move(line);
    update();
}

void TopBar::paintEvent(QPaintEvent*)
{
    if (!line_)
        return;
    const StudioPalette palette = studioPalette(this);
    const QFont font = lineFont();
    const QFontMetricsF fm(font);
    struct Part {
        QString text;
        QFont font;
        double width;
    };
    // Each part is measured in the font it is drawn with; tempo and key use different ones.
    QList<Part> rest{{line_->tempo, tempoFont(), QFontMetricsF(tempoFont()).horizontalAdvance(line_->tempo)}};
    if (!line_->key.isEmpty())
        rest.append({line_->key, font, fm.horizontalAdvance(line_->key)});
    // Every part counts the gap before it, so this is all the width needed after the name.
    double restWidth = 0;
    for (const Part& part : rest)
        restWidth += lineSpacing + part.width;
    // The name gives way first: the row never runs under the brand or into the right edge.
    const double room = std::max(0.0, width() - 2.0 * centreMargin);
    // In a bar 1000 wide the room is 1000 - 540 = 460. If tempo and key take 100, the name gets at
    // most 360; a name 200 wide makes a total of 300 and starts at x = 350.
    const QString name = fm.elidedText(line_->name, Qt::ElideRight, std::max(0.0, room - restWidth));
    const double total = std::min(room, fm.horizontalAdvance(name) + restWidth);
    double x = (width() - total) / 2;
    // drawText takes the baseline, so the ascent is added to the top of the vertically centred
    // line.
    const double baseline = (barHeight - fm.height()) / 2 + fm.ascent();

    QPainter painter(this);
    painter.setFont(font);
    painter.setPen(palette.text);
    painter.drawText(QPointF(x, baseline), name);
    x += fm.horizontalAdvance(name);
    painter.setPen(palette.muted);
    for (const Part& part : rest) {
        x += lineSpacing;
        // A part that would pass the right margin ends the line, so the key is not drawn without
        // the tempo. The half point absorbs rounding when the line fills the room exactly.
        if (x + part.width > width() - centreMargin + 0.5)
            break;
        painter.setFont(part.font);
        painter.drawText(QPointF(x, baseline), part.text);
        x += part.width;
    }
}

}  // namespace OxbaneStudio
