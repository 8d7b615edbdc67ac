#pragma once
// One heading given as a level and a text, in the kit's heading look: under the standard reading the kit's
// heading font in the style pack's display family when it names one of the kit's, under the dorIdu
// reading the fixed dorIdu sizes in that family or else the kit's own display face. Cards that title
// their bodies draw their titles with it; it has no block kind of its own.
#include "VornDocKit/Renderer/HostValues.h"

#include <QFont>
#include <QWidget>

#include <optional>

namespace VornDocKit {

class VornDocProseText;
struct VornTheme;

class HeadingBlockView : public QWidget {
    Q_OBJECT
public:
    HeadingBlockView(int level, QString text, QWidget* parent = nullptr);

    int level() const { return level_; }
    const QString& text() const { return text_; }
    VornDocProseText* textView() const { return view_; }

    // The heading font; under the dorIdu reading `registered` says whether the kit's fonts are usable (asked
    // when absent).
    static QFont resolvedFont(int level, const VornTheme& theme, VornDocReadingStyle reading,
                              std::optional<bool> registered = std::nullopt);

protected:
    bool event(QEvent* event) override;

private:
    void refresh();

    int level_;
    QString text_;
    VornDocProseText* view_ = nullptr;
};

} // namespace VornDocKit
