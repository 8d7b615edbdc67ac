/*
 * Turns an authored word into a glyph and paints it. resolved() tries the kit's icons, then the
 * symbol catalogue, then two small alias tables, and ends at the fallback symbol; sfSymbol()
 * narrows that result to a symbol name. The catalogue consulted is one process-wide slot, so
 * installing another changes later lookups but not glyphs already resolved. The glyph view
 * resolves its word once, when constructed, and paints through drawGlyph().
 */
#include "VornDocKit/VornDocIconResolver.h"

#include "Platform/ViewKit/Symbols.h"

#include <QPainter>

#include <utility>

namespace VornDocKit {

namespace VornDocIconResolver {

namespace {
SymbolCatalogue& installedCatalogue() {
    static SymbolCatalogue catalogue;
    return catalogue;
}
}  // namespace

SymbolCatalogue installSymbolCatalogue(SymbolCatalogue catalogue) {
    return std::exchange(installedCatalogue(), std::move(catalogue));
}

bool hasSymbol(const QString& name) {
    // An installed catalogue answers alone: when it says no, the view kit's map is not asked. An
    // empty function tests false and leaves the answer to the map.
    if (const auto& catalogue = installedCatalogue()) return catalogue(name);
    return Platform::ViewKit::Symbols::has(name);
}

// These words are reached only after the icon names and the catalogue have both missed. If the
// catalogue has a symbol "doc", for example, the word "doc" gives that symbol and not the docs
// icon. Keys must be lower case, as the lookup key is.
const QHash<QString, VornIcon>& specAliases() {
    static const QHash<QString, VornIcon> table = {
        {QStringLiteral("task"), VornIcon::tasks},         {QStringLiteral("doc"), VornIcon::docs},
        {QStringLiteral("device"), VornIcon::devices},     {QStringLiteral("vorny-fin"), VornIcon::vorny},
        {QStringLiteral("knowledge"), VornIcon::messages}, {QStringLiteral("posts"), VornIcon::newspaper},
        {QStringLiteral("login"), VornIcon::user},         {QStringLiteral("feature"), VornIcon::star},
    };
    return table;
}

const QHash<QString, QString>& specSymbolAliases() {
    static const QHash<QString, QString> table = {{QStringLiteral("sort"), QStringLiteral("arrow.up.arrow.down")}};
    return table;
}

ResolvedGlyph resolved(const std::optional<QString>& word) {
    const auto none = ResolvedGlyph::systemSymbol(QString::fromLatin1(fallback));
    if (!word) return none;
    const QString trimmed = word->trimmed();
    if (trimmed.isEmpty()) return none;
    if (const auto icon = VornIcons::resolve(trimmed)) return ResolvedGlyph::asset(*icon);
    // The catalogue is asked for the word with its case as written; only the alias lookups below
    // use the lower-cased key.
    if (hasSymbol(trimmed)) return ResolvedGlyph::systemSymbol(trimmed);
    const QString key = trimmed.toLower();
    if (const auto it = specAliases().constFind(key); it != specAliases().constEnd()) return ResolvedGlyph::asset(*it);
    // The alias target is itself checked, so "sort" gives "arrow.up.arrow.down" only when the
    // catalogue has it and the fallback symbol otherwise.
    if (const auto it = specSymbolAliases().constFind(key);
        it != specSymbolAliases().constEnd() && hasSymbol(*it))
        return ResolvedGlyph::systemSymbol(*it);
    return none;
}

QString sfSymbol(const std::optional<QString>& word) {
    const ResolvedGlyph glyph = resolved(word);
    if (glyph.kind == ResolvedGlyph::Kind::symbol) return glyph.symbol;
    // "Warning" resolves to the alertCircle icon and so gives "exclamationmark.circle" if the
    // catalogue has it. An icon without a counterpart, such as "baby", gives the fallback.
    if (const auto symbol = VornIcons::sfFallback(glyph.icon); symbol && hasSymbol(*symbol))
        return *symbol;
    return QString::fromLatin1(fallback);
}

}  // namespace VornDocIconResolver

void drawGlyph(QPainter& painter, const QRectF& box, const ResolvedGlyph& glyph, const QColor& color) {
    // The shorter side decides: a 40 × 20 box gives a 20 × 20 square starting at x = 10, and a
    // symbol is then drawn 17 wide inside it.
    const qreal side = std::min(box.width(), box.height());
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (glyph.kind == ResolvedGlyph::Kind::asset) {
        Platform::ViewKit::Symbols::drawTemplate(painter, square, VornIcons::imagePath(glyph.icon), color);
    } else {
        const qreal inner = side * 0.85;
        const QRectF symbolBox(square.center().x() - inner / 2, square.center().y() - inner / 2, inner, inner);
        Platform::ViewKit::Symbols::draw(painter, symbolBox, glyph.symbol, color);
    }
    painter.restore();
}

VornIconView::VornIconView(VornIcon icon, QWidget* parent) : QWidget(parent), icon_(icon) {}

void VornIconView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Platform::ViewKit::Symbols::drawTemplate(painter, rect(), VornIcons::imagePath(icon_),
                                             palette().color(foregroundRole()));
}

VornDocGlyphView::VornDocGlyphView(const std::optional<QString>& word, qreal size, QFont::Weight weight, QWidget* parent)
    : VornDocGlyphView(VornDocIconResolver::resolved(word), size, weight, parent) {}

VornDocGlyphView::VornDocGlyphView(ResolvedGlyph resolved, qreal size, QFont::Weight weight, QWidget* parent)
    : QWidget(parent), glyph_(std::move(resolved)), size_(size), weight_(weight) {
    // sizeHint() reads size_, which the initialiser list has already set. A size of 15.5 makes a
    // 16 × 16 widget, while the glyph is still laid out in 15.5.
    setFixedSize(sizeHint());
}

QSize VornDocGlyphView::sizeHint() const { return QSize(qCeil(size_), qCeil(size_)); }

void VornDocGlyphView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawGlyph(painter, QRectF(0, 0, size_, size_), glyph_, palette().color(foregroundRole()));
}

}  // namespace VornDocKit
