#pragma once
// The `::gate` access-code card drawn from plain values: a lock tile beside the title and subtitle, a
// labelled look-alike code field of six dots, the error line and a disabled submit button. Nothing on it
// reacts to input and it hands nothing to anyone; `action` is carried and never read.
#include "VornDocKit/Blocks/Gate/VornGateStyle.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace VornDocKit {

class VornDocSubmitFace;
struct VornTheme;

class VornGate : public QWidget {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> title;
        std::optional<QString> subtitle;
        QString action;
        std::optional<QString> fieldLabel;
        std::optional<QString> submitLabel;
        std::optional<QString> error;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornGate(Props props, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornGateStyle style() const;

    // The lock tile's corners: the chip radius, except 8 where the theme writes 999 for "pill".
    static double lockCornerRadius(const VornTheme& theme);
    QWidget* submitButton() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    Props props_;
    QLabel* title_;
    QLabel* subtitle_;
    QLabel* fieldLabel_;
    QWidget* field_;
    QLabel* error_;
    VornDocSubmitFace* submit_;
};

} // namespace VornDocKit
