/*
 * Makes the small widgets of a track's strip: a symbol that follows the model, and two named
 * widgets of fixed size for the board chip and the EQ button. The symbol keeps the track's id, not
 * the track, and looks it up at each paint.
 */
#include "OxbaneStudio/Mix/StripSlots.h"

#include "OxbaneStudio/Controller/AppModel.h"
#include "OxbaneStudio/Theme/Symbols.h"
#include "OxbaneStudio/Theme/ThemeRoot.h"

#include <QPainter>

namespace OxbaneStudio {

namespace {

// The track's source symbol in `muted`, in a square of the size plus 2 points.
class SourceSymbol : public QWidget {
public:
    SourceSymbol(AppModel& model, std::int64_t track, double size) : model_(model), track_(track), size_(size) {
        // A size of 16 makes an 18-point square, with the symbol drawn from 1 to 17.
        setFixedSize(int(size + 2), int(size + 2));
        // Any model change repaints, since the signal does not say which track changed.
        connect(&model_, &AppModel::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QString symbol = QStringLiteral("waveform");
        // No document, an unknown track or a track without an icon keeps the waveform.
        if (model_.doc)
            if (const RuruvavOzed::Track* t = model_.doc->song.track(track_); t && t->icon) {
                symbol = QString::fromStdString(*t->icon);
                // The prefix goes before the lookup, which takes the bare name.
                if (symbol.startsWith(QStringLiteral("sf:"))) symbol = symbol.mid(3);
            }
        // A stored name that Symbols does not have also falls back to the waveform.
        if (!Symbols::has(symbol)) symbol = QStringLiteral("waveform");
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Symbols::draw(painter, QRectF(1, 1, size_, size_), symbol, studioPalette(this).muted);
    }

private:
    AppModel& model_;
    std::int64_t track_;
    double size_;
};

QWidget* slot(const char* name, QSize size) {
    auto* widget = new QWidget;
    widget->setObjectName(QString::fromLatin1(name));
    widget->setFixedSize(size);
    return widget;
}

}  // namespace

namespace StripSlots {

QWidget* sourceIcon(AppModel& model, std::int64_t track, double size) { return new SourceSymbol(model, track, size); }
QWidget* boardChip(AppModel&, std::int64_t) { return slot("TrackBoardChipSlot", {40, 18}); }
QWidget* eqButton(AppModel&, std::int64_t) { return slot("TrackEQButtonSlot", {24, 18}); }

}  // namespace StripSlots

}  // namespace OxbaneStudio
