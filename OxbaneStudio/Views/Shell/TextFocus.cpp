#include "OxbaneStudio/Views/Shell/TextFocus.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace OxbaneStudio::TextFocus {

bool isTextField(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
           || qobject_cast<const QPlainTextEdit*>(widget);
}

void release(QWidget* window)
{
    QWidget* focus = QApplication::focusWidget();
    if (!isTextField(focus) || (window && focus->window() != window))
        return;
    focus->window()->setFocus(Qt::OtherFocusReason);
}

} // namespace OxbaneStudio::TextFocus
