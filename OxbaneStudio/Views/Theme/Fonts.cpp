#include "OxbaneStudio/Views/Theme/Fonts.h"

#include "VornDocKit/VornDocFonts.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>

namespace OxbaneStudio::Fonts {

namespace {
QFont face(const QString& family, qreal size, QFont::Weight weight) {
    QFont font(family);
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
        QApplication::setFont(face(QString::fromLatin1(systemFamily), 13, QFont::Normal));
    return loaded;
}

void openFaces() {
    // Each face held by a raw font of its own, which keeps its engine, and with it the open face, for
    // the process: Qt's font cache lets an engine go whenever a face is added to the font database
    // (a pedal's print registers its typeface as it is first drawn), and the next text in that
    // weight would open the file again.
    static QList<QRawFont> kept;
    if (!kept.isEmpty()) return;
    // The studio's two families and the document kit's, each of which the machine may have installed
    // beside the bundled copy, with faces the bundle lacks (its italics among them): an answer's
    // emphasis in Inter would otherwise open the machine's Inter Italic as it is first laid out. The
    // document kit registers its bundled faces at its first use, from memory; before that a family
    // of its lists only the machine's faces, each a file, and those are the ones held here.
    QStringList families{QString::fromLatin1(systemFamily), QString::fromLatin1(monoFamily)};
    for (const auto& shipped : VornDocKit::VornDocFonts::bundledFamilies())
        if (!families.contains(shipped.family)) families << shipped.family;
    for (const QString& name : families) {
        // Asked as the screens ask, by weight and slant (a font named by its style may match another
        // face).
        for (const QString& style : QFontDatabase::styles(name)) {
            QFont font = face(name, 13, QFont::Weight(QFontDatabase::weight(name, style)));
            font.setItalic(QFontDatabase::italic(name, style));
            kept.push_back(QRawFont::fromFont(font));
        }
    }
    // The face Qt falls back on for marks the families lack (a check mark, a star, a note in an
    // answer), and for the scripts it has: the machine's sans-serif (DejaVu Sans on Debian, which has
    // Hebrew, Arabic and Cyrillic too), in the weights and slants of prose.
    const QString fallback = QFontInfo(QFont(QStringLiteral("sans-serif"))).family();
    for (const QFont::Weight weight : {QFont::Normal, QFont::DemiBold, QFont::Bold})
        for (const bool italic : {false, true}) {
            QFont font = face(fallback, 13, weight);
            font.setItalic(italic);
            kept.push_back(QRawFont::fromFont(font));
        }
}

QFont system(qreal size, QFont::Weight weight) { return face(QString::fromLatin1(systemFamily), size, weight); }

QFont mono(qreal size, QFont::Weight weight) { return face(QString::fromLatin1(monoFamily), size, weight); }

QFont tabular(qreal size, QFont::Weight weight) { return VornDocKit::VornDocFonts::tabularDigits(system(size, weight)); }

}  // namespace OxbaneStudio::Fonts
