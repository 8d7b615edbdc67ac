#pragma once
// Stands where a screen or bar of the window will be: its name in the palette's muted colour, so the
// window's layout is complete and each part can be found by name (its object name).

#include <QWidget>

namespace OxbaneStudio {

class Placeholder : public QWidget {
public:
    // `height` > 0 fixes the height (bars); 0 lets the placeholder fill what it is given.
    Placeholder(const QString& name, int height = 0, QWidget* parent = nullptr);

    void setDetail(const QString& detail);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString detail_;
};

} // namespace OxbaneStudio
