#include "OxbaneStudio/Views/Theme/Rule.h"

#include "OxbaneStudio/Views/Theme/ThemeRoot.h"

#include <QPainter>

namespace OxbaneStudio {

Rule::Rule(bool vertical, QWidget* parent) : QWidget(parent), vertical_(vertical) {
    if (vertical) {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    } else {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Rule::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), studioPalette(this).border);
}

}  // namespace OxbaneStudio
