#pragma once
// What a button shows while the song it asked for is opening (its close here still being written, a
// slow disk): it is drawn held down, with a turning spinner and "Opening…" where its own words stood,
// and it reads as busy to a screen reader, "Opening…" its description. The button keeps one and
// draws it in its own paint; the recent rows and Open Song… on the songs screen are such buttons.
#include <QColor>
#include <QObject>
#include <QString>

class QAbstractButton;
class QFont;
class QPainter;
class QRectF;
class QTimer;

namespace OxbaneStudio {

class OpeningMark : public QObject {
    Q_OBJECT
public:
    // `spinner`: the spinner's diameter in points, about the height of the words beside it.
    OpeningMark(QAbstractButton* button, double spinner);

    static QString text() { return QStringLiteral("Opening\u2026"); }
    bool on() const { return on_; }
    // Shown or not: the button repaints, turns while shown, and tells screen readers its busy state
    // changed.
    void set(bool on);
    // How wide the spinner and the words are in `font`, for a button that keeps its width either way.
    double width(const QFont& font) const;
    // The spinner and the words in `font` and `colour`, vertically centred in `box`, from its left
    // edge or centred in it.
    void paint(QPainter& painter, const QRectF& box, const QFont& font, const QColor& colour, bool centred) const;

    static constexpr double gap = 8;

private:
    QAbstractButton* button_;
    double spinner_;
    QTimer* turn_;
    int angle_ = 0;
    bool on_ = false;
    QString description_;  // the button's own, given back when the mark goes
};

}  // namespace OxbaneStudio
