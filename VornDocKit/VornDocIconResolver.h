#pragma once
// Authored icon words drawn as one of three things, in order of preference: a named icon of the kit, a
// system symbol of the view kit's symbol map, or the symbol "circle.fill".
#include "VornDocKit/VornIcon.h"

#include <QFont>
#include <QWidget>

#include <functional>

namespace VornDocKit {

struct ResolvedGlyph {
    enum class Kind : quint8 { asset, symbol };
    Kind kind = Kind::symbol;
    VornIcon icon = VornIcon(0);  // asset
    QString symbol;               // symbol

    static ResolvedGlyph asset(VornIcon icon) { return {Kind::asset, icon, {}}; }
    static ResolvedGlyph systemSymbol(QString name) { return {Kind::symbol, VornIcon(0), std::move(name)}; }
    friend bool operator==(const ResolvedGlyph& a, const ResolvedGlyph& b) {
        return a.kind == b.kind && (a.kind == Kind::asset ? a.icon == b.icon : a.symbol == b.symbol);
    }
};

namespace VornDocIconResolver {

inline constexpr const char* fallback = "circle.fill";
const QHash<QString, VornIcon>& specAliases();
const QHash<QString, QString>& specSymbolAliases();

// Whether the symbol catalogue has a symbol of that name: the view kit's symbol map unless a test
// installed another; installing an empty function restores the map. Returns the one it replaces.
using SymbolCatalogue = std::function<bool(const QString& name)>;
SymbolCatalogue installSymbolCatalogue(SymbolCatalogue catalogue);
bool hasSymbol(const QString& name);

// Never fails: an unmatched, blank or missing word gives the symbol "circle.fill".
ResolvedGlyph resolved(const std::optional<QString>& word);
// For places that show only system symbols: a named icon gives its fallback symbol when the map has it.
QString sfSymbol(const std::optional<QString>& word);

}  // namespace VornDocIconResolver

// One named icon filling its frame with its proportions kept, in the foreground colour.
class VornIconView final : public QWidget {
public:
    explicit VornIconView(VornIcon icon, QWidget* parent = nullptr);
    VornIcon icon() const { return icon_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VornIcon icon_;
};

// A resolved glyph centred in a size × size square: a named icon fitted to the square, or a symbol at
// 0.85 of the side (the symbol's size at a font of size × 0.85), in the foreground colour.
class VornDocGlyphView final : public QWidget {
public:
    VornDocGlyphView(const std::optional<QString>& word, qreal size, QFont::Weight weight, QWidget* parent = nullptr);
    VornDocGlyphView(ResolvedGlyph resolved, qreal size, QFont::Weight weight, QWidget* parent = nullptr);
    const ResolvedGlyph& glyph() const { return glyph_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ResolvedGlyph glyph_;
    qreal size_;
    QFont::Weight weight_;
};

// Draws a glyph centred in `box` as the glyph view does; for views that paint several in one pass.
void drawGlyph(QPainter& painter, const QRectF& box, const ResolvedGlyph& glyph, const QColor& color);

}  // namespace VornDocKit
