#pragma once
// The small chips of a track row that open a menu: an icon and a chevron on a rounded ground with a
// thin outline. Pressing one shows the menu its subclass fills, under the chip.
#include <QAbstractButton>

class QMenu;

namespace OxbaneStudio {

class IconMenuChip : public QAbstractButton {
public:
    // What the next press shows.
    virtual void buildMenu(QMenu& menu) = 0;
    QSize sizeHint() const override;

protected:
    explicit IconMenuChip(QWidget* parent);
    // The chip's face: `icon` (an icon name) in `iconColor`, or only the chevron when `icon` is empty.
    void paintFace(const QString& icon, const QColor& iconColor, const QColor& ground);
    // Where the icon stands, for a spinner that takes its place.
    static QPoint iconPlace();

private:
    void open();
};

}  // namespace OxbaneStudio
