#pragma once
// The buttons the hero and the banner draw, and the press of every action a site view's items perform:
// one look, one size, one drawing and one press for the hero's and the banner's buttons and the footer's
// links and marks.
#include "VornDocKit/Primitives/VornDocPaintedView.h"
#include "VornDocKit/VornTheme.h"

#include <QFont>
#include <QSize>

#include <functional>
#include <vector>

class QPainter;

namespace VornDocKit {

struct VornDocEnvironment;

// One button of the hero or the banner: its words, filled or outlined, and what pressing it does.
struct VornHeroButton {
    QString label;
    bool isPrimary = false;
    std::function<void()> action = [] {};
};

// How a button looks: its words' face and padding (the hero's, or the banner's smaller ones) on the
// theme's button shape, filled in the accent when primary, outlined in it otherwise.
struct VornHeroButtonLook {
    QFont font;
    qreal paddingHorizontal = 0;
    qreal paddingVertical = 0;

    static VornHeroButtonLook hero();
    // A secondary button's outline: the theme's border, never thinner than a point and a half.
    static qreal outlineWidth(const VornTheme& theme);
    // The size the words and their padding take.
    QSize size(const QString& label) const;
    // The button drawn in `box`, its words centred.
    void paint(QPainter& painter, const QRectF& box, const VornHeroButton& button, const VornTheme& theme) const;
};

// A painted layout whose items perform actions the view's props keep (props outlive every layout made
// from them), and whose button items draw their buttons.
class VornActionLayout : public VornDocPaintedLayout {
public:
    // Item `index` performs `action` and is pressable; an item given none stays inert.
    void setAction(qsizetype index, const std::function<void()>* action);
    // Performs item `index`'s action, through a copy since it may hand the view new props; false when the
    // item has none.
    bool perform(qsizetype index) const;

    // Adds `buttons` at `boxes` as items of `part`, each read as a button by its words and performing its
    // action: every button keeps the hand and its press, an inert link's included (the adapter decides
    // what it does).
    void addButtons(const std::vector<VornHeroButton>& buttons, const std::vector<QRectF>& boxes, int part);
    // The button item `index` draws, if it is one.
    const VornHeroButton* buttonAt(qsizetype index) const;
    // Draws item `index` when it is a text (in the primary ink, or the secondary when `secondaryInk`) or
    // a button (in `look`); a link's piece draws nothing, its text draws it.
    void paintTextOrButton(QPainter& painter, qsizetype index, bool secondaryInk, const VornHeroButtonLook& look,
                           const VornDocEnvironment& environment) const;

private:
    std::vector<const std::function<void()>*> actions_;
    std::vector<const VornHeroButton*> buttons_;
};

} // namespace VornDocKit
