#pragma once
// The about window's content, 340 points wide: the emblem, the wordmark, the product line and the
// application's version.
#include <QWidget>

namespace OxbaneStudio {

class AboutView : public QWidget {
public:
    static constexpr int windowWidth = 340;
    explicit AboutView(QWidget* parent = nullptr);
    // "Version " and the application's version, "–" when it has none.
    static QString versionText();
};

}  // namespace OxbaneStudio
