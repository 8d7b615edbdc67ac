/*
 * Registers the shipped font files with Qt and turns CSS-style stacks into QFonts. A stack is
 * split into names, the first name that matches a shipped family is chosen, and that family is
 * used if Qt really draws with it; otherwise the cached system font is returned. Checking a family
 * triggers registration, so callers need not register first. Both the registration and the font
 * cache are shared by the whole process.
 */
#include "VornDocKit/VornDocFonts.h"

#include "VornDocKit/VornDocResources.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>

namespace VornDocKit::VornDocFonts {

namespace {

QFont fixedFace(const QString& family, qreal size) {
    QFont font(family);
    // Qt needs a pixel size above zero, so the rounded size is held to at least 1: 12.6 gives 13
    // and 0.3 gives 1.
    font.setPixelSize(qMax(1, qRound(size)));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void ensureRegistered() {
    // The static's initialiser runs once, even if several threads arrive together, so files that
    // appear in the bundle later are not picked up. Each file is looked for in the bundle root
    // first and then in its Fonts folder.
    static const bool once = [] {
        const QString root = VornDocResources::bundleRoot() + QLatin1Char('/');
        for (const QString& file : bundledFontFiles()) {
            if (QFile::exists(root + file))
                QFontDatabase::addApplicationFont(root + file);
            else if (QFile::exists(root + QStringLiteral("Fonts/") + file))
                QFontDatabase::addApplicationFont(root + QStringLiteral("Fonts/") + file);
        }
        return true;
    }();
    (void)once;
}

// A face is usable when Qt, asked for its family, draws with that family rather than a substitute:
// Qt answers every family with some font, so the comparison of the loaded face's name is the test.
bool usable(const BundledFamily& shipped) {
    // Registration must come before the question, or Qt would answer with a substitute and the
    // family would look unusable.
    ensureRegistered();
    return QFontInfo(fixedFace(shipped.family, 12)).family() == shipped.family;
}

// Matches the exact spelling, unlike resolve, which ignores case. The pointer refers to an element
// of the static table and stays valid.
const BundledFamily* shippedFamily(const QString& family) {
    for (const auto& shipped : bundledFamilies())
        if (shipped.family == family) return &shipped;
    return nullptr;
}

}  // namespace

// The display family must stay first: bundledDisplayFiles and isDisplayRegistered take the front
// entry without checking its name.
const QList<BundledFamily>& bundledFamilies() {
    static const QList<BundledFamily> families = {
        {QStringLiteral("Vorn Display"), {QStringLiteral("VornDisplay-Black.otf")}, QStringLiteral("VornDisplay-Black")},
        {QStringLiteral("Vorn Figures"),
         {QStringLiteral("VornFigures-Regular.otf"), QStringLiteral("VornFigures-Medium.otf"),
          QStringLiteral("VornFigures-SemiBold.otf"), QStringLiteral("VornFigures-Bold.otf"),
          QStringLiteral("VornFigures-ExtraBold.otf")},
         QStringLiteral("VornFigures-Regular")},
        {QStringLiteral("Playfair Display"),
         {QStringLiteral("PlayfairDisplay-Regular.ttf"), QStringLiteral("PlayfairDisplay-SemiBold.ttf"),
          QStringLiteral("PlayfairDisplay-Bold.ttf")},
         QStringLiteral("PlayfairDisplay-Regular")},
        {QStringLiteral("Lato"),
         {QStringLiteral("Lato-Regular.ttf"), QStringLiteral("Lato-Semibold.ttf"), QStringLiteral("Lato-Bold.ttf")},
         QStringLiteral("Lato-Regular")},
        {QStringLiteral("Inter"),
         {QStringLiteral("Inter-Regular.otf"), QStringLiteral("Inter-SemiBold.otf"), QStringLiteral("Inter-Bold.otf")},
         QStringLiteral("Inter-Regular")},
        {QStringLiteral("Montserrat"),
         {QStringLiteral("Montserrat-Regular.ttf"), QStringLiteral("Montserrat-SemiBold.ttf"),
          QStringLiteral("Montserrat-Bold.ttf")},
         QStringLiteral("Montserrat-Regular")},
        {QStringLiteral("JetBrains Mono"),
         {QStringLiteral("JetBrainsMono-Regular.ttf"), QStringLiteral("JetBrainsMono-Bold.ttf")},
         QStringLiteral("JetBrainsMono-Regular")},
        {QStringLiteral("EB Garamond"),
         {QStringLiteral("EBGaramond-Regular.otf"), QStringLiteral("EBGaramond-Bold.otf")},
         QStringLiteral("EBGaramond-Regular")},
    };
    return families;
}

QStringList bundledDisplayFiles() { return bundledFamilies().front().files; }

QStringList bundledFontFiles() {
    QStringList files;
    for (const auto& shipped : bundledFamilies()) files += shipped.files;
    return files;
}

const QSet<QString>& genericFamilies() {
    // Entries have to be lower case, because resolve lowers a name before looking it up here.
    static const QSet<QString> names = {
        QStringLiteral("serif"),        QStringLiteral("sans-serif"),   QStringLiteral("monospace"),
        QStringLiteral("cursive"),      QStringLiteral("fantasy"),      QStringLiteral("system-ui"),
        QStringLiteral("ui-serif"),     QStringLiteral("ui-sans-serif"), QStringLiteral("ui-monospace"),
        QStringLiteral("ui-rounded"),   QStringLiteral("math"),         QStringLiteral("emoji"),
        QStringLiteral("fangsong"),     QStringLiteral("-apple-system"), QStringLiteral("blinkmacsystemfont"),
        QStringLiteral("inherit")};
    return names;
}

QStringList families(QStringView stack) {
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    const auto quote = [](QChar c) { return c == u'"' || c == u'\''; };
    const auto spaceOrTab = [](QChar c) { return c == u' ' || c == u'\t'; };
    const auto trim = [](QStringView s, auto&& drop) {
        qsizetype b = 0, e = s.size();
        while (b < e && drop(s[b])) ++b;
        while (e > b && drop(s[e - 1])) --e;
        return s.mid(b, e - b);
    };
    QStringList names;
    // The split is at every comma, even one inside quotes, so a family name containing a comma
    // cannot be expressed.
    for (QStringView piece : stack.split(u',', Qt::SkipEmptyParts)) {
        // Three passes peel off the outer blanks, then the quotes, then spaces or tabs that stood
        // inside the quotes: the piece ' " EB Garamond "' ends as EB Garamond. A piece of nothing
        // but blanks or quotes becomes empty and is dropped below.
        const QStringView name = trim(trim(trim(piece, blank), quote), spaceOrTab);
        if (!name.isEmpty()) names << name.toString();
    }
    return names;
}

std::optional<QString> resolve(const std::optional<QString>& stack) {
    if (!stack) return std::nullopt;
    // Names that are not shipped are passed over, and the table's spelling is returned: "Georgia,
    // lato, Inter" gives "Lato". Usability is not considered, so if Lato cannot be drawn, font()
    // goes to the system font and does not try Inter.
    for (const QString& name : families(*stack)) {
        const QString lower = name.toLower();
        if (genericFamilies().contains(lower)) continue;
        for (const auto& shipped : bundledFamilies())
            if (shipped.family.toLower() == lower) return shipped.family;
    }
    return std::nullopt;
}

bool registerBundledFonts() {
    ensureRegistered();
    return isDisplayRegistered();
}

bool isRegistered(const QString& family) {
    const BundledFamily* shipped = shippedFamily(family);
    // An unknown family gives a null pointer, which must be tested before usable dereferences it.
    return shipped && usable(*shipped);
}

bool isDisplayRegistered() { return usable(bundledFamilies().front()); }

QFont systemFont(qreal size, QFont::Weight weight) {
    // A font built afresh finds its face in the font database again before it measures anything, and
    // rows, pills and labels ask for the same few fonts thousands of times: each is built once and handed
    // out as a copy that shares its face. Never destroyed, as a font may outlive the application.
    struct Cache {
        QMutex mutex;
        QString family;
        QHash<std::pair<int, int>, QFont> fonts;
    };
    static Cache* const cache = new Cache;
    const QString family = QGuiApplication::font().family();
    // Rounds the same way as fixedFace, so sizes that would produce the same font share one entry:
    // 12.6 and 13.2 both use 13.
    const std::pair<int, int> key{qMax(1, qRound(size)), int(weight)};
    QMutexLocker lock(&cache->mutex);
    // The key does not contain the family, so a change of the application font has to empty the
    // cache, or fonts of the old family would be handed out.
    if (family != cache->family) {
        cache->fonts.clear();
        cache->family = family;
    }
    auto found = cache->fonts.constFind(key);
    if (found == cache->fonts.constEnd()) {
        QFont font = fixedFace(family, size);
        font.setWeight(weight);
        found = cache->fonts.insert(key, font);
    }
    // The copy is made while the lock is still held, so another thread cannot clear the hash under
    // the iterator.
    return *found;
}

QFont font(const std::optional<QString>& stack, qreal size, QFont::Weight weight, std::optional<bool> registered) {
    if (const auto family = resolve(stack)) {
        // The argument has three states: true skips the check, false forces the system font, and
        // absent asks Qt through isRegistered.
        if (registered.value_or(false) || (!registered && isRegistered(*family))) {
            QFont chosen = fixedFace(*family, size);
            // The display family ships a single black face, so no other weight is requested of it.
            if (*family != QLatin1String(displayFamily)) chosen.setWeight(weight);
            return chosen;
        }
    }
    return systemFont(size, weight);
}

QFont display(qreal size, std::optional<bool> registered) {
    if (registered.value_or(false) || (!registered && isDisplayRegistered()))
        return fixedFace(QString::fromLatin1(displayFamily), size);
    return systemFont(size, QFont::Black);
}

QFont tabularDigits(QFont font) {
    // Decided on the first call and kept for the life of the process; that call also registers the
    // fonts if nothing has yet.
    static const bool usableFigures = isRegistered(QString::fromLatin1(figuresFamily));
    const QString inter = QStringLiteral("Inter");
    // The requested name is compared first because it is cheap. QFontInfo then catches a font that
    // asks for another family but is drawn with Inter.
    if (!usableFigures || (font.family() != inter && QFontInfo(font).family() != inter)) return font;
    font.setFamily(QString::fromLatin1(figuresFamily));
    return font;
}

}  // namespace VornDocKit::VornDocFonts
