#pragma once
// The sheet a modal presents: its title in a head with the round close control at the top right (the
// kit's way out, which Escape also takes), over a scrolling column of the children, kept by their keys.
#include "VornDocKit/Blocks/Modal/VornModalStyle.h"
#include "VornDocKit/Blocks/Modal/VornOverlayChild.h"

#include <QAbstractButton>

#include <functional>

class QLabel;
class QScrollArea;

namespace VornDocKit {

// The round 28-point close control: "xmark" on the card colour in a circle.
class VornModalCloseButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit VornModalCloseButton(QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class VornModalSheet : public QWidget {
    Q_OBJECT
public:
    VornModalSheet(QString title, const std::vector<VornOverlayChild>& children, std::function<void()> onClose,
                   QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setChildren(const std::vector<VornOverlayChild>& children);
    void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }

    QLabel* titleLabel() const { return title_; }
    VornModalCloseButton* closeButton() const { return close_; }
    VornOverlayColumn* column() const { return column_; }
    QScrollArea* scrollArea() const { return scroll_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* title_;
    VornModalCloseButton* close_;
    QScrollArea* scroll_;
    VornOverlayColumn* column_;
    std::function<void()> onClose_;
};

} // namespace VornDocKit
