#pragma once
// Inter as the application font for the length of a test, as the studio sets it: the kit's system text
// then draws in the family its figures face is made from.
#include "VornDocKit/VornDocFonts.h"

#include <QApplication>
#include <QFont>

class InterSystemFont {
public:
    InterSystemFont() : before_(QApplication::font())
    {
        VornDocKit::VornDocFonts::registerBundledFonts();
        QFont inter(QStringLiteral("Inter"));
        inter.setPixelSize(13);
        QApplication::setFont(inter);
    }
    ~InterSystemFont() { QApplication::setFont(before_); }
    InterSystemFont(const InterSystemFont&) = delete;
    InterSystemFont& operator=(const InterSystemFont&) = delete;

private:
    QFont before_;
};
