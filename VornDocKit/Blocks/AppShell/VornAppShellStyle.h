#pragma once
// The app shell's decisions as a plain value: which of its three arrangements draws (the Mac band, the
// split view, one compact stack), the layout word it publishes to what it holds, and the drawer's width
// rules. The shell view and its adapter call it; nothing here draws or keeps state.
#include <QList>
#include <QString>

#include <optional>

namespace VornDocKit {

// The compact stack's order: its raw value is its rank.
enum class VornAppShellSlot { toolbar = 0, tabs = 1, sidebar = 2, content = 3 };

namespace VornAppShellSlots {
inline constexpr VornAppShellSlot allCases[] = {VornAppShellSlot::toolbar, VornAppShellSlot::tabs, VornAppShellSlot::sidebar,
                                                VornAppShellSlot::content};
constexpr int rawValue(VornAppShellSlot slot) { return static_cast<int>(slot); }
std::optional<VornAppShellSlot> fromRaw(int raw);
} // namespace VornAppShellSlots

namespace VornAppShellMetrics {
inline constexpr double splitSidebarMinWidth = 180;
inline constexpr double splitSidebarIdealWidth = 240;
inline constexpr double splitMinHeight = 320;
inline constexpr double inspectorWidth = 360;
inline constexpr double columnSpacing = 12;
inline constexpr double columnPadding = 12;
inline constexpr double drawerAnimationDuration = 0.2;
inline constexpr double drawerShadowRadius = 24;
inline constexpr double drawerShadowOffsetY = 12;
inline constexpr double drawerShadowOpacity = 0.25;
// A resized drawer stays within these.
inline constexpr double drawerMinWidth = 300;
inline constexpr double drawerMaxWidth = 520;
} // namespace VornAppShellMetrics

struct VornAppShellStyle {
    struct Arrangement {
        enum class Case { macBand, splitView, compactStack };
        Case kind = Case::splitView;
        // The band at the medium breakpoint: an icon rail, and the drawer over the main column.
        bool railed = false;
        // The split view's detail column carries the panel as a fixed inspector.
        bool hasInspector = false;

        static Arrangement macBand(bool railed) { return {Case::macBand, railed, false}; }
        static Arrangement splitView(bool hasInspector) { return {Case::splitView, false, hasInspector}; }
        static Arrangement compactStack() { return {Case::compactStack, false, false}; }
        friend bool operator==(const Arrangement&, const Arrangement&) = default;
    };

    struct DrawerFrame {
        double width = 0;
        bool hitTestable = false;
        friend bool operator==(const DrawerFrame&, const DrawerFrame&) = default;
    };

    struct Inputs {
        QString layout;
        std::optional<QString> resolvedLayout;
        bool hasSidebar = false;
        bool hasPanel = false;
        bool isRegularWidth = true;
        bool usesMacSpecShell = false;
        bool isRailed = false;
        bool panelPresented = true;
    };

    Arrangement arrangement;
    QString resolvedLayout;
    bool isSidebarMainPanel = false;
    bool hasSidebar = false;
    bool hasPanel = false;
    bool panelPresented = true;
    friend bool operator==(const VornAppShellStyle&, const VornAppShellStyle&) = default;

    static inline const QString sidebarMainPanel = QStringLiteral("sidebar-main-panel");

    static VornAppShellStyle resolve(const Inputs& inputs);
    DrawerFrame resolvedDrawerFrame() const;
    static DrawerFrame drawerFrame(bool open, double width);
    // 360 unless a resizable panel was resized; a resized width stays within 300…520.
    static double drawerWidth(bool resizable, std::optional<double> resized);
    // One step of a drag of the drawer's leading edge: travel toward the leading side widens it.
    static double resizeWidth(double start, double translation);
    // Indices into `slotList`, stably ordered by slot.
    static QList<int> compactOrder(const QList<VornAppShellSlot>& slotList);
};

} // namespace VornDocKit
