#pragma once
// The tinted callout panel: the kind's symbol heading an optional title, over a body of inline Markdown.
// Other kinds' gallery samples place it as child content, so its inputs and its one environment read
// (the reading style) are fixed.
#include "VornDocKit/Blocks/Callout/VornCalloutStyle.h"
#include "VornDocKit/Renderer/VornDocReadingStyle.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace VornDocKit {

class VornDocProseText;
class VornDocSymbolMark;

class VornCallout : public QWidget {
    Q_OBJECT
public:
    struct Props {
        VornCalloutStyle::Kind kind = VornCalloutStyle::Kind::info;
        std::optional<QString> title;
        QString text;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornCallout(Props props, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    // The style for the inputs and the reading style in force here.
    VornCalloutStyle style() const;
    // The body as laid-out text: reflowed, read as inline Markdown, and under the dorIdu reading passed
    // through its two passes (resolved in `environment`).
    static VornDocAttributedText attributed(const QString& text, const VornCalloutStyle& style,
                                            const VornDocEnvironment& environment);

    VornDocSymbolMark* symbolMark() const { return symbol_; }
    QLabel* titleLabel() const { return title_; }
    // A title of more characters than one layout holds, drawn as prose in pieces instead of the label.
    VornDocProseText* longTitle() const { return longTitle_; }
    VornDocProseText* body() const { return body_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    Props props_;
    VornDocEnvironment drawnWith_;
    VornDocSymbolMark* symbol_;
    QLabel* title_;
    VornDocProseText* longTitle_ = nullptr;
    QHBoxLayout* header_;
    VornDocProseText* body_ = nullptr;
    QVBoxLayout* layout_;
};

} // namespace VornDocKit
