#pragma once
// Covers the whole window while the controller runs a long job, or a song dropped on the window
// opens: the palette's scrim over everything, and a card with a turning spinner and the job's title
// ("Importing…", "Opening…"); it reads as that title and as busy. A job that reports its progress
// also shows a bar with its percent and a Stop button.

#include <QWidget>

#include <functional>
#include <optional>

class QTimer;

namespace OxbaneStudio {

class StudioButton;

class BusyCover : public QWidget {
public:
    explicit BusyCover(QWidget* parent);

    void setText(const QString& text);
    const QString& text() const { return text_; }
    // The fraction done, 0...1; none hides the bar and the Stop button.
    void setProgress(std::optional<double> fraction);
    std::optional<double> progress() const { return progress_; }
    void setOnStop(std::function<void()> stop) { onStop_ = std::move(stop); }
    QRect card() const;
    QRect bar() const;
    StudioButton* stopButton() const { return stop_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QString text_;
    std::optional<double> progress_;
    std::function<void()> onStop_;
    StudioButton* stop_;
    QTimer* turn_;
    int angle_ = 0;
};

} // namespace OxbaneStudio
