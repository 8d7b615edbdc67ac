#pragma once
// Every display decision of the split pane: the rail width its ratio authors (else 280), the arm a host
// chose, and the back control's words, route and whether it shows.
#include <QString>

#include <optional>
#include <vector>

namespace VornDocKit {

enum class VornSplitPaneArm { flowing, filling };

namespace VornSplitPaneArms {
inline VornSplitPaneArm from(bool fills) { return fills ? VornSplitPaneArm::filling : VornSplitPaneArm::flowing; }
QString word(VornSplitPaneArm arm);
} // namespace VornSplitPaneArms

struct VornSplitPaneStyle {
    QString ratio;
    double railWidth = 280;
    bool usesAuthoredRail = false;
    VornSplitPaneArm arm = VornSplitPaneArm::flowing;
    bool isFilling = false;
    QString backLabel;
    QString backAction;
    bool authorsBackControl = false;
    bool showsBackControl = false;
    bool isBackActionRoute = false;
    QString backActionRow;
    QString backHint;
    int leftCount = 0;
    int rightCount = 0;
    bool isEmpty = true;

    static QString defaultBackLabel() { return QStringLiteral("Back"); }
    static QString backGlyph() { return QStringLiteral("chevron.backward"); }
    static QString backHintFor(const QString& label) { return QStringLiteral("Goes back to ") + label; }
    // The rail the ratio's leading term authors: a plain positive decimal number of points. Not a finite
    // number is no rail; a finite one past `maxAuthoredRail` is held there, so no width overflows a frame.
    static std::optional<double> authoredRail(const QString& ratio);
    static double railWidthFromRatio(const QString& ratio);
    static bool showsBackControlAt(double paneWidth);

    static VornSplitPaneStyle resolve(const QString& ratio, const std::optional<QString>& backLabel,
                                      const std::optional<QString>& backAction, bool showsBackControl, VornSplitPaneArm arm,
                                      int leftCount, int rightCount);

    friend bool operator==(const VornSplitPaneStyle&, const VornSplitPaneStyle&) = default;
};

namespace VornSplitPaneMetrics {
inline constexpr double railWidth = 280;
inline constexpr double paneGutter = 10;
inline constexpr double backControlMaxWidth = 767;
inline constexpr double paneRowSpacing = 6;
inline constexpr double backChevronSize = 13;
inline constexpr double backSpacing = 4;
inline constexpr double backPaddingVertical = 2;
inline constexpr double headerZIndex = 10;
// The widest rail a ratio may author.
inline constexpr double maxAuthoredRail = 4096;
} // namespace VornSplitPaneMetrics

} // namespace VornDocKit
