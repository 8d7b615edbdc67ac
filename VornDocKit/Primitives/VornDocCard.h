#pragma once
// The frame every manifest and infrastructure card draws in: a padded column on the theme's rounded card,
// filled with the chrome's document card colour and stroked with its separator at the theme's border
// width; or, when a card has nothing to show, the kit's placard alone with no frame. Beside it the head
// row (glyph in the accent, a semibold title, then whatever the card adds), the key=value fact chips and
// their rows. The cards keep no state: each rebuilds its content from a freshly resolved style.
#include "VornDocKit/Primitives/VornDocCardMetrics.h"
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Primitives/VornDocCardWords.h"
#include "VornDocKit/Primitives/VornDocChip.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocTextLine.h"
#include "VornDocKit/VornDocIconResolver.h"

#include <QFont>
#include <optional>
#include <QWidget>

class QLabel;
class QLayout;
class QPainter;

namespace VornDocKit {

class VornDocChromeEmptyState;
class VornDocPropertiesLedger;


// A chip's insets, corner and tint opacity.
struct VornDocChipLook {
    double paddingHorizontal = VornDocCardMetrics::chipPaddingHorizontal;
    double paddingVertical = VornDocCardMetrics::chipPaddingVertical;
    double cornerRadius = VornDocCardMetrics::chipCornerRadius;
    double tintAlpha = VornDocCardMetrics::chipTintAlpha;
};

// The monospaced meta text in `tint` on the same colour at the look's opacity, on one line.
VornDocChip::Look cardChipLook(const VornDocChipLook& look, Ink tint);
VornDocChip* makeCardChip(const QString& text, Ink tint, const VornDocChipLook& look, QWidget* parent = nullptr);
// A fact chip: key=value in the theme's accent, or in the secondary colour when it shows a fallback.
VornDocChip* makeFactChip(const VornDocFactChip& chip, const VornDocChipLook& look, QWidget* parent = nullptr);

// Rows of chips, each row leading-aligned, painted as one view: every chip's text is shaped once, when
// the rows are built. The chips are never read one by one: each card speaks its facts in its own label.
class VornDocChipRows final : public QWidget {
public:
    struct Chip {
        // The fact's key: which chip this is.
        QString key;
        VornDocTextLine text;
        VornDocChip::Look look;
        // Where it is drawn, in the rows' coordinates.
        QRect box;
        int row = 0;
    };

    VornDocChipRows(const QList<QList<VornDocFactChip>>& rows, const VornDocChipLook& look,
                    double chipSpacing = VornDocCardMetrics::chipSpacing,
                    double rowSpacing = VornDocCardMetrics::chipRowSpacing, QWidget* parent = nullptr);
    const QList<Chip>& chips() const { return chips_; }
    int rowCount() const { return rowCount_; }
    // The colours a chip is drawn in now.
    QColor fillColor(const Chip& chip) const;
    QColor inkColor(const Chip& chip) const;

    QSize sizeHint() const override { return size_; }
    QSize minimumSizeHint() const override { return size_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Chip> chips_;
    int rowCount_ = 0;
    QSize size_;
};

// One row of chips that never wraps: at their own widths, scrolled sideways when the column is narrower.
QWidget* chipStrip(const QList<VornDocFactChip>& chips, const VornDocChipLook& look, double chipSpacing,
                   VornDocChipRows** row = nullptr, QWidget* parent = nullptr);

// The meta font at semibold: the head title's face.
QFont cardTitleFont();

// A label's one line of text drawn in `ink` in its own box and no further: leading, centred on the box's
// height, cut at its edges. The painted heads and rows of the cards draw their plain texts with it.
void drawCardText(QPainter& painter, const VornDocTextLine& text, const QColor& ink, const QRect& box);

// How a head draws its glyph and title.
struct VornDocCardHeadLook {
    QFont titleFont = cardTitleFont();
    Ink titleInk = Ink::primary;
    bool upperCaseTitle = false;
    double glyphSize = VornDocCardMetrics::glyphSize;
    QFont::Weight glyphWeight = QFont::Medium;
    double spacing = VornDocCardMetrics::headSpacing;
    Ink glyphInk = Ink::accent;
};

// The quiet head of a list card: glyph and title in the secondary colour.
VornDocCardHeadLook quietHeadLook(double glyphSize, double spacing);

// The head row: a glyph in the accent, the title, then what the card appends, leading-aligned and each
// centred on the row's height. It paints its glyph, texts and chips itself, each text shaped once when it
// is added; a widget a card appends is placed in the row at its own size. A card read by its head alone
// gives the head its label.
class VornDocCardHead final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    struct Part {
        enum class Kind { glyph, text, chip, widget };
        Kind kind = Kind::text;
        // What the card calls the part, for finding it again.
        QString name;
        VornDocTextLine text;
        Ink ink = Ink::primary;
        // A glyph's symbol and side.
        ResolvedGlyph glyph;
        double glyphSide = 0;
        // A chip's insets and colours.
        VornDocChip::Look chipLook;
        QWidget* widget = nullptr;
        // Where it is drawn, in the head's coordinates.
        QRect box;
    };

    VornDocCardHead(const ResolvedGlyph& glyph, const QString& title, const VornDocCardHeadLook& look = {},
                    QWidget* parent = nullptr);
    // The glyph of an icon word, through the kit's icon resolver.
    VornDocCardHead(const QString& glyphWord, const QString& title, const VornDocCardHeadLook& look = {},
                    QWidget* parent = nullptr);

    // Appends a widget of the card's own, placed at its size hint.
    void add(QWidget* widget);
    // Appends one line of plain text; the part stays valid until the next append.
    Part& addText(const QString& text, const QFont& font, Ink ink);
    // Appends a chip of `text` in `tint`, or in a look of the card's own.
    Part& addChip(const QString& text, Ink tint, const VornDocChipLook& look);
    Part& addChip(const QString& text, VornDocChip::Look look);
    void setAccessibleLabel(QString label) { label_ = std::move(label); }
    // A head that repeats what its card says is not read at all.
    void setAccessibleHidden(bool hidden) { hidden_ = hidden; }

    const QList<Part>& parts() const { return parts_; }
    // The part the card named so, or null.
    const Part* part(const QString& name) const;
    const Part& titlePart() const { return parts_[1]; }
    const QString& titleText() const { return titlePart().text.text(); }
    // The colours a part is drawn in now: its ink (a chip's text), and a chip's fill.
    QColor inkColor(const Part& part) const;
    QColor fillColor(const Part& part) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return label_; }
    bool accessibleChildrenHidden() const override { return true; }
    bool accessibleHidden() const override { return hidden_; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Part& append(Part part, QSize size);
    // Places the parts at the head's width; a widget that may shrink gives up what the row lacks.
    void place();

    QList<Part> parts_;
    QList<QSize> sizes_;
    int spacing_ = 0;
    QString label_;
    bool hidden_ = false;
};

class VornDocCard : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    // Whether the whole card is one spoken element, or its head row speaks and the rest stay elements, or
    // the card is a labelled group whose parts are read one by one.
    enum class Reading { wholeCard, headOnly, labelledGroup };

    explicit VornDocCard(Reading reading, QWidget* parent = nullptr);

    // Drops what the card drew; the next show… call builds it again.
    void clear();
    // The placard arm: the kit's placard with the kind's symbol, title and detail, and no frame.
    VornDocChromeEmptyState* showPlacard(const QString& icon, const QString& title, const QString& detail);
    // The framed arm: a column padded on every edge, its parts spaced by `spacing`.
    void showFrame(double spacing = VornDocCardMetrics::spacing, double padding = VornDocCardMetrics::padding);
    // Appends to the framed column, leading-aligned.
    void add(QWidget* widget);
    VornDocCardHead* addHead(const QString& glyphWord, const QString& title, const VornDocCardHeadLook& look = {});
    VornDocCardHead* addHead(const ResolvedGlyph& glyph, const QString& title, const VornDocCardHeadLook& look = {});
    // The quiet head of a list card: glyph and title muted, then the count in the tertiary colour; the
    // head is not read, since the card's own label says the same.
    VornDocCardHead* addQuietHead(const QString& glyphWord, const QString& title, const QString& count, double glyphSize,
                                  double spacing);
    // The placard inside the frame, under the head: the card keeps its frame and head.
    VornDocChromeEmptyState* addPlacard(const QString& icon, const QString& title, const QString& detail);
    VornDocChipRows* addChipRows(const QList<QList<VornDocFactChip>>& rows, const VornDocChipLook& look = {},
                                 double chipSpacing = VornDocCardMetrics::chipSpacing,
                                 double rowSpacing = VornDocCardMetrics::chipRowSpacing);
    VornDocPropertiesLedger* addLedger(const QList<VornDocLedgerRow>& rows, double keyWidth = VornDocCardMetrics::keyWidth,
                                       double rowSpacing = VornDocCardMetrics::rowSpacing,
                                       double columnSpacing = VornDocCardMetrics::columnSpacing);
    // Finishes a build: the new children take the scheme's colours.
    void finish();

    void setAccessibleLabel(QString label) { label_ = std::move(label); }
    // How the frame is drawn: the card colour, the theme's card corner and the separator outline unless
    // a kind says otherwise (a record of code sits on the inset colour; a quiet list has a fixed corner
    // and no outline).
    struct FrameLook {
        bool insetFill = false;
        std::optional<double> cornerRadius;
        bool outlined = true;
    };
    void setFrameLook(FrameLook look) { frameLook_ = look; }
    bool showsFrame() const { return framed_; }
    VornDocChromeEmptyState* placard() const { return placard_; }
    // The colours the frame is drawn in now.
    QColor fillColor() const;
    QColor strokeColor() const;
    // The plain frame (the card colour, the theme's card corner, the separator outline) drawn in `box` by
    // a view that paints its own ground with `widget`'s colours.
    static void paintFrame(QPainter& painter, const QRectF& box, const QWidget* widget);

    QAccessible::Role accessibleRole() const override;
    QString accessibleLabel() const override;
    bool accessibleChildrenHidden() const override { return framed_ && reading_ == Reading::wholeCard; }

protected:
    void paintEvent(QPaintEvent* event) override;
    QLayout* column() const { return column_; }

private:
    Reading reading_;
    QLayout* column_;
    VornDocChromeEmptyState* placard_ = nullptr;
    bool framed_ = false;
    FrameLook frameLook_;
    QString label_;
};

} // namespace VornDocKit
