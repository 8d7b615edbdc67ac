/*
 * Builds the style card from its props. The constructor and setProps store the props and call
 * refresh, which resolves them into a table and lays the card out anew: the head, then either the
 * empty line or the swatch rows.
 */
#include "VornDocKit/Blocks/Style/VornStyle.h"

#include "VornDocKit/Primitives/VornDocSwatchRow.h"
#include "VornDocKit/VornDocTypography.h"

#include <QLabel>
#include <QVBoxLayout>

namespace VornDocKit {

namespace StyleM = VornStyleMetrics;

VornStyle::VornStyle(Props props, QWidget* parent) : VornDocCard(Reading::labelledGroup, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("style"));
    setFrameLook({.cornerRadius = StyleM::cardRadius, .outlined = false});
    refresh();
}

VornStyle::VornStyle(QWidget* parent) : VornStyle(Props{}, parent) {}

void VornStyle::setProps(Props props)
{
    // Equal props leave the present widgets, and the pointers the accessors have handed out, as
    // they are.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornStyle::refresh()
{
    const VornStyleTable resolved = table();
    // Only one of the two is set again below, so the accessor of the branch not taken returns null
    // rather than a widget from the previous pass.
    empty_ = nullptr;
    rows_ = nullptr;
    showFrame(StyleM::spacing, StyleM::cardPadding);
    head_ = addQuietHead(VornStyleTable::glyph(), VornStyleTable::title(), resolved.countSentence, StyleM::headGlyph, StyleM::headSpacing);
    setAccessibleLabel(resolved.accessibilityLabel);
    if (resolved.isEmpty) {
        empty_ = new QLabel(VornStyleTable::emptySentence(), this);
        empty_->setObjectName(QStringLiteral("style.empty"));
        empty_->setTextFormat(Qt::PlainText);
        empty_->setFont(VornDocTypography::meta());
        setInk(empty_, Ink::tertiary);
        add(empty_);
        finish();
        return;
    }
    QList<VornDocSwatchRow> rows;
    rows.reserve(resolved.rows.size());
    // A value that is no hex colour, such as Inter, passes nullopt and so asks for no swatch.
    for (const VornStyleRow& row : resolved.rows)
        rows.append({row.key, row.value, row.swatch ? std::optional<QColor>(row.swatch->color()) : std::nullopt});
    const VornDocSwatchRowLook look{cardTitleFont(), VornDocTypography::monospaced(VornDocTypography::meta()), StyleM::keyWidth,
                                    StyleM::rowLabelSpacing, StyleM::swatch, StyleM::swatchRadius};
    rows_ = new VornDocSwatchRows(std::move(rows), look, StyleM::rowSpacing, VornDocSwatchRows::Reading::combined, this);
    rows_->setObjectName(QStringLiteral("style.rows"));
    add(rows_);
    finish();
}

} // namespace VornDocKit
