#pragma once
// The read-only spreadsheet view: a strip of sheet tabs with the About button, a toolbar (filter,
// Columns, Wrap, Export), the selected sheet in the hand-drawn grid (or a placard without sheets), a
// one-line status and, on request, a drawer with the document's own words. Everything the reader
// changes is written into the host's VornWorkbookState through its binding; the view keeps only its
// transient note.
#include "VornDocKit/Profiles/Workbook/VornSheet.h"
#include "VornDocKit/Profiles/Workbook/VornSheetGrid.h"
#include "VornDocKit/Profiles/Workbook/VornWorkbookStyle.h"
#include "Platform/ViewKit/AccessibleControl.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QFuture>
#include <QPointer>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLineEdit;
class QMenu;
class QScrollArea;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace VornDocKit {

// Whether the host kept an export: at once (taken some other way, or refused), or once a write under
// way lands (true) or fails (false), told on the window's thread.
struct ExportOutcome {
    ExportOutcome(bool kept) : landing(QtFuture::makeReadyFuture(kept)) {}
    ExportOutcome(QFuture<bool> landing) : landing(std::move(landing)) {}
    QFuture<bool> landing;
};

// A tab, a drawer button, the About and Wrap buttons: a text (and an optional symbol) drawn by hand.
// Readers hear a tab as a page tab, selected while its sheet shows, and Wrap as a button that is
// selected while on, its value "on" or "off".
class VornWorkbookButton final : public QAbstractButton, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    enum class Kind { tab, about, wrap, drawerSheet };
    VornWorkbookButton(Kind kind, QWidget* parent = nullptr);
    void setOn(bool on);
    bool isOn() const { return on_; }
    QSize sizeHint() const override;
    // The text as drawn: cut with an ellipsis at the tab's widest width.
    QString shownText() const;

    QAccessible::Role accessibleRole() const override;
    QString accessibleLabel() const override { return text(); }
    QString accessibleValueText() const override;
    bool accessibleSelected() const override;
    // Wrap is an on/off switch: a toggle button, pressed while on.
    bool accessibleCheckable() const override { return kind_ == Kind::wrap; }
    bool accessibleChecked() const override { return on_ && kind_ == Kind::wrap; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QFont font() const;
    Kind kind_;
    bool on_ = false;
};

// Readers meet the workbook as one container ("<identifier>.workbook") holding its parts.
class VornWorkbook final : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    static inline const QString defaultIdentifier = QStringLiteral("panel.browser.sheet");
    // Answers whether the host kept the export (saved it, or took it some other way), at once or once
    // its write lands; a cancelled save dialog or a failed write answers false and the status line
    // says nothing of an export.
    using ExportHandler = std::function<ExportOutcome(const SheetExport&)>;
    using AboutBuilder = std::function<QWidget*(QWidget* parent)>;

    struct Props {
        QList<VornSheet> sheets;
        ExportHandler onExport;
        QString identifier = defaultIdentifier;
        int frozenColumns = 1;
        // None: a drawer exactly when there is About content.
        std::optional<bool> hasAbout;
        AboutBuilder about;
    };

    VornWorkbook(Props props, VornWorkbookStateBinding* state, QWidget* parent = nullptr);

    void setSheets(QList<VornSheet> sheets);
    const QList<VornSheet>& sheets() const { return props_.sheets; }
    bool hasAbout() const;
    // The clock exports take their date from.
    void setClock(std::function<QDateTime()> now) { now_ = std::move(now); }

    std::optional<int> sheetIndex() const;
    std::optional<VornSheet> sheet() const;
    SheetViewState viewState() const;
    std::pair<QStringList, SheetRows> projection() const;
    const std::optional<QString>& note() const { return note_; }
    QString statusText() const;
    VornWorkbookStyle style() const;

    // The reader's actions, as the controls perform them.
    void selectSheet(int index);
    void toggleAbout();
    void setFilter(const QString& text);
    void toggleColumn(int column);
    void showEveryColumn();
    void toggleWrap();
    void exportSheet(SheetExport::Scope scope);
    void sort(int drawnColumn);
    void resizeColumn(int drawnColumn, qreal width);
    void copied(const SheetTSV::Block& block);

    // One width per drawn column: the reader's width for its data column (at least 48), else the
    // automatic width of the drawn cells.
    static QList<qreal> drawnWidths(const QStringList& headers, const SheetRows& rows, const QList<int>& columns,
                                    const SheetViewState& settings);

    // The Columns menu as it opens: one checkable action per heading, then "Show every column".
    QMenu* columnsMenu() const { return columnsMenu_; }
    QMenu* exportMenu() const { return exportMenu_; }
    VornSheetGrid* grid() const { return grid_; }
    QLineEdit* filterField() const { return filter_; }
    // The sheet strip's sideways scroll, and where it is easing to (none while it stands still).
    int stripOffset() const;
    std::optional<int> stripTarget() const;

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QString accessibleLabel() const override { return accessibleName(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    void render();
    // The style with the drawn row count already known (none: projected anew).
    VornWorkbookStyle styleFor(std::optional<qsizetype> drawnRows) const;
    void rebuildTabs();
    void fillColumnsMenu();
    void write(const std::function<void(VornWorkbookState&)>& change);
    void writeSheet(const std::function<void(SheetViewState&)>& change);
    QString id(const QString& suffix) const { return props_.identifier + suffix; }

    Props props_;
    QPointer<VornWorkbookStateBinding> state_;
    std::optional<QString> note_;
    std::function<QDateTime()> now_;

    QScrollArea* stripScroll_;
    QWidget* tabs_;
    QHBoxLayout* tabsLayout_;
    QList<VornWorkbookButton*> tabButtons_;
    VornWorkbookButton* aboutButton_;
    QLineEdit* filter_;
    QToolButton* columnsButton_;
    QMenu* columnsMenu_;
    VornWorkbookButton* wrapButton_;
    QToolButton* exportButton_;
    QMenu* exportMenu_;
    VornSheetGrid* grid_;
    QWidget* placard_;
    class StatusLine* status_;
    QWidget* drawerDivider_;
    QWidget* drawer_;
    QHBoxLayout* drawerSheets_;
    QList<VornWorkbookButton*> drawerButtons_;
    QWidget* aboutContent_ = nullptr;
    std::optional<int> shownIndex_;
    // The strip's ease to a newly chosen tab: from, to, and when it began on the animation clock.
    QTimer* stripTick_;
    int stripFrom_ = 0;
    std::optional<int> stripTo_;
    double stripStart_ = 0;
    void easeStrip();
};

// Asks the user where to save an export (the presenter's save panel, the suggested name filled in)
// and writes the text there whole, on a writer thread of its own: the window goes on meanwhile. Answers
// false at once when the panel was cancelled, else whether the file landed, told on the window's
// thread once it did or failed. Exports are written one at a time in the order they were asked for,
// so a second export to the same file lands after the first. For hosts that save exports.
ExportOutcome saveSheetExport(const SheetExport& sheetExport, QWidget* parent = nullptr);

}  // namespace VornDocKit
