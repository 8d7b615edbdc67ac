#pragma once
// The diagram card: a head with the diagram glyph, the title and a chip naming the type; under it the
// diagram the parser laid out, or, when it laid none out, the source as written in a monospaced box
// that scrolls sideways (so the author sees what was written), or nothing without a source either.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/Diagram/VornDiagramStyle.h"
#include "VornDocKit/Blocks/DrawnCanvas.h"

#include <QWidget>

class QLabel;
class QScrollArea;

namespace VornDocKit {

class VornDocChip;
class VornDocSymbolMark;

class VornDiagram : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    struct Props {
        QString kind;
        std::optional<QString> title;
        QString source;
        DrawnCanvas canvas;
    };

    explicit VornDiagram(Props props, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornDiagramStyle style() const;

    VornDocSymbolMark* glyph() const { return glyph_; }
    QLabel* title() const { return title_; }
    VornDocChip* chip() const { return chip_; }
    // The drawn scene, the raw box, or none.
    QWidget* canvas() const { return canvas_; }
    QScrollArea* raw() const { return raw_; }
    QLabel* rawText() const { return rawText_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    QString accessibleLabel() const override { return style().accessibilityLabel(props_.kind, props_.title); }
    bool accessibleChildrenHidden() const override { return true; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    void refresh();

    Props props_;
    VornDocReadingStyle reading_ = VornDocReadingStyle::standard;
    VornDocSymbolMark* glyph_;
    QLabel* title_;
    VornDocChip* chip_;
    QWidget* canvas_ = nullptr;
    QScrollArea* raw_ = nullptr;
    QLabel* rawText_ = nullptr;
};

} // namespace VornDocKit
