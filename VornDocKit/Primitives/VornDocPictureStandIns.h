#pragma once
// What stands in a picture's place: a band that breathes while the picture loads, and a card with the
// photo mark (and the alt text when it shows one) when it will not load. The figure and the hero image
// draw them with their own heights, timings and ground.
#include <QTimer>
#include <QWidget>

#include <optional>

class QPainter;

namespace VornDocKit {

struct VornDocEnvironment;

// A band of fixed height whose opacity swings from full to `low` and back over `period` seconds on the
// animation clock, from the moment it first shows and for as long as it does.
class VornDocPulsingBand : public QWidget {
public:
    VornDocPulsingBand(double height, double period, double low, QWidget* parent = nullptr);
    // The opacity now; full until the band first shows.
    double opacity() const;
    QSize sizeHint() const override;

protected:
    virtual void fillBand(QPainter& painter, const QRectF& rect) = 0;
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* event) override;

private:
    double period_;
    double low_;
    std::optional<double> pulseStart_;
    QTimer tick_;
};

// A card of fixed height: the photo mark at the large-title size, centred, with the caption under it
// when one is given. Its parts are named after the card: "<name>.symbol", "<name>.alt".
class VornDocMissingPicture : public QWidget {
public:
    VornDocMissingPicture(const QString& name, double height, double spacing, const std::optional<QString>& caption,
                          QWidget* parent = nullptr);
    QWidget* caption() const { return caption_; }
    QSize sizeHint() const override;
    // Its fixed height at every width, with a caption or without: a layout asks this of the card and
    // would otherwise get the height of the mark and caption alone, or nothing at all without a caption.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int) const override { return minimumHeight(); }

protected:
    virtual void fillCard(QPainter& painter, const QRectF& rect, const VornDocEnvironment& environment) = 0;
    void paintEvent(QPaintEvent*) override;

private:
    QWidget* symbol_;
    QWidget* caption_ = nullptr;
};

} // namespace VornDocKit
