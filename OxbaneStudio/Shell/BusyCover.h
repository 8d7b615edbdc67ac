#pragma once
// Covers the whole window while the controller runs a long job: the palette's scrim over everything,
// and a card with a turning spinner and the job's title ("Importing…").

#include <QWidget>

class QTimer;

namespace OxbaneStudio {

class BusyCover : public QWidget {
public:
    explicit BusyCover(QWidget* parent);

    void setText(const QString& text);
    const QString& text() const { return text_; }
    QRect card() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString text_;
    QTimer* turn_;
    int angle_ = 0;
};

} // namespace OxbaneStudio
