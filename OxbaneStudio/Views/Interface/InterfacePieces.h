#pragma once
// The Interface section's look: the titled panel (a rounded box under a heading in capitals), the
// small capsule tag at the end of a row, and a fact as a label 110 points wide beside its value.
#include "OxbaneStudio/Views/Theme/StudioPalette.h"

#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace OxbaneStudio {

class InterfacePanel : public QWidget {
public:
    // An empty title gives a box without heading.
    explicit InterfacePanel(const QString& title, QWidget* parent = nullptr);
    QVBoxLayout* content() const { return content_; }
    QWidget* box() const { return box_; }
    QString heading() const;

private:
    QWidget* box_;
    QVBoxLayout* content_;
};

class Tag : public QWidget {
public:
    // A colour gives a coloured tag on `accentSoft`; none a muted one on `surface`.
    Tag(const QString& text, std::optional<QColor StudioPalette::*> color, QWidget* parent = nullptr);
    QString text() const { return text_; }
    bool coloured() const { return color_.has_value(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    std::optional<QColor StudioPalette::*> color_;
};

class InfoRow : public QWidget {
public:
    InfoRow(const QString& label, const QString& value, QWidget* parent = nullptr);
    QString value() const;

private:
    QLabel* value_;
};

}  // namespace OxbaneStudio
