#pragma once
// A one-point divider in the palette's border colour: horizontal lines are 1 point high and as wide as
// offered, vertical lines 1 point wide and as tall as offered.
#include <QWidget>

namespace OxbaneStudio {

class Rule : public QWidget {
public:
    explicit Rule(bool vertical = false, QWidget* parent = nullptr);
    bool vertical() const { return vertical_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool vertical_;
};

}  // namespace OxbaneStudio
