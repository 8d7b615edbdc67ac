#pragma once
// The level meter of the calibration tone: a track over a range of dBFS, the band around the −18 dBFS
// target and a marker at the level, in the accent colour once it is on target.
#include <QRectF>
#include <QString>
#include <QWidget>
#include <optional>

namespace OxbaneStudio {

// The calibration target and how far from it still counts as on target (both ends included).
inline constexpr double captureTargetDBFS = -18;
inline constexpr double captureTargetTolerance = 0.5;
bool isOnCaptureTarget(std::optional<double> db);

// A level as the capture screens write it: "—" without one, "silence" below −120 dBFS, else "%.1f dBFS".
QString captureLevelText(std::optional<double> db);
// 20 × log10 of a linear peak; none for silence (0 or less).
std::optional<double> dbfsOfPeak(double peak);

struct LevelScaleGeometry {
    QRectF track;
    QRectF band;
    std::optional<QRectF> marker;
    bool onTarget = false;
};
// The shapes of a track `width` wide over levels from `low` to `high`, in the 22-point track area.
LevelScaleGeometry levelScaleGeometry(double width, std::optional<double> db, double low, double high);
// What a screen reader says of the scale's level: "nothing playing", "-18.0 dBFS, on target", …
QString levelScaleValue(std::optional<double> db);

class CaptureLevelScale : public QWidget {
public:
    explicit CaptureLevelScale(QWidget* parent = nullptr);
    void setLevel(std::optional<double> db);
    void setRange(double low, double high);
    std::optional<double> level() const { return db_; }
    LevelScaleGeometry geometry() const { return levelScaleGeometry(width(), db_, low_, high_); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    static constexpr int trackHeight = 22;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<double> db_;
    double low_ = -30;
    double high_ = -6;
};

} // namespace OxbaneStudio
