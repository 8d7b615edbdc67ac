#pragma once
// One system symbol drawn in a square of its own, in a colour read at paint time (so it follows the
// scheme and the environment without the view being rebuilt). What the text blocks head their cards with.
#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

namespace VornDocKit {

class VornDocSymbolMark final : public QWidget {
public:
    using Tint = std::function<QColor(const QWidget* mark)>;

    VornDocSymbolMark(QString symbol, qreal side, Tint tint, QWidget* parent = nullptr);

    void setSymbol(QString symbol);
    const QString& symbol() const { return symbol_; }
    void setTint(Tint tint);
    QColor tintColor() const { return tint_(this); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    Tint tint_;
};

} // namespace VornDocKit
