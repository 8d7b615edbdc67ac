#include "OxbaneStudio/Views/Theme/Fonts.h"

#include "VornDocKit/VornDocFonts.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>

namespace OxbaneStudio::Fonts {

namespace {
QFont face(const char* family, qreal size, QFont::Weight weight) {
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(qMax(1, qRound(size)));
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}
}  // namespace

bool registerBundled() {
    static const bool loaded = [] {
        QStringList families;
        const QDir dir(QStringLiteral(":/fonts"));
        for (const QString& file : dir.entryList(QDir::Files))
            families << QFontDatabase::applicationFontFamilies(
                QFontDatabase::addApplicationFont(dir.filePath(file)));
        return families.contains(QString::fromLatin1(systemFamily)) &&
               families.contains(QString::fromLatin1(monoFamily));
    }();
    if (loaded && qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setFont(face(systemFamily, 13, QFont::Normal));
    return loaded;
}

QFont system(qreal size, QFont::Weight weight) { return face(systemFamily, size, weight); }

QFont mono(qreal size, QFont::Weight weight) { return face(monoFamily, size, weight); }

QFont tabular(qreal size, QFont::Weight weight) { return VornDocKit::VornDocFonts::tabularDigits(system(size, weight)); }

}  // namespace OxbaneStudio::Fonts
