/*
 * Shows a workbook: a strip of sheet tabs, a toolbar, the grid or a placard, a status line and a
 * drawer. Data runs in a circle: a user action changes a copy of the bound state through write(),
 * the binding announces the change, and render() reads the state back and pushes it into the
 * widgets. Without a binding the first sheet is shown with default settings and writes do nothing.
 * The grid speaks in drawn columns and the state in data columns, so sort() and resizeColumn()
 * translate between them. The note about the last copy or export lives here and not in the state,
 * so changing it needs a render() call of its own.
 */
#include "VornDocKit/Profiles/Workbook/VornWorkbook.h"

#include "Platform/Files/ExportWrites.h"
#include "Platform/ViewKit/AnimationClock.h"
#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/LocalPath.h"
#include "Platform/ViewKit/MenuOpening.h"
#include "Platform/ViewKit/Presenter.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Profiles/Workbook/VornWorkbookStyle.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocFonts.h"

#include <QApplication>
#include <QClipboard>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPromise>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace VornDocKit {

namespace {
constexpr int tabHeight = 28;
constexpr int drawerMaxHeight = 288;
constexpr double stripEaseSeconds = 0.12;

// The colours are looked up from the widget at each use, so a repaint is enough for the buttons
// and the status line to follow a new scheme.
Platform::ViewKit::Scheme schemeOf(const QWidget* widget) { return VornDocEnvironment::of(widget).scheme(); }
QColor primaryInk(const QWidget* w) { return SystemChrome::palette(schemeOf(w)).color(SystemChrome::primary); }
QColor secondaryInk(const QWidget* w) { return SystemChrome::secondaryForeground(schemeOf(w)); }
QColor accentInk(const QWidget* w) { return SystemChrome::accent(schemeOf(w)); }

QWidget* divider(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    // The line paints nothing itself. The workbook's paintEvent() finds its direct children by
    // this name and fills their rectangles, so a divider must be a direct child of the workbook to
    // be seen.
    line->setObjectName(QStringLiteral("workbook.divider"));
    return line;
}

}  // namespace

// ---- buttons --------------------------------------------------------------------------------------

VornWorkbookButton::VornWorkbookButton(Kind kind, QWidget* parent) : QAbstractButton(parent), kind_(kind)
{
    setCursor(Qt::PointingHandCursor);
    // Reachable with the Tab key, while a click leaves the focus where it was, for instance in the
    // filter field.
    setFocusPolicy(Qt::TabFocus);
    AccessibleControl::install();
}

QAccessible::Role VornWorkbookButton::accessibleRole() const
{
    return kind_ == Kind::tab ? QAccessible::PageTab : QAccessible::Button;
}

QString VornWorkbookButton::accessibleValueText() const
{
    if (kind_ != Kind::wrap) return {};
    return on_ ? QStringLiteral("on") : QStringLiteral("off");
}

// The about button and the drawer's sheet buttons also carry the on state, but it shows only in
// how they are drawn.
bool VornWorkbookButton::accessibleSelected() const { return on_ && (kind_ == Kind::tab || kind_ == Kind::wrap); }

void VornWorkbookButton::setOn(bool on)
{
    if (on_ == on) return;
    on_ = on;
    // For most kinds the on state makes the font heavier and the text wider, so the layout has to
    // ask for the size again.
    updateGeometry();
    update();
    if (kind_ == Kind::wrap) Platform::ViewKit::AccessibleControl::toggled(this);
}

// Used in place of the widget's own font for measuring, shortening and painting alike. Were one of
// them to use another font, the text would no longer fit the size that sizeHint() asks for.
QFont VornWorkbookButton::font() const
{
    switch (kind_) {
    case Kind::tab: return VornDocFonts::systemFont(11.5, on_ ? QFont::DemiBold : QFont::Normal);
    case Kind::about: return VornDocFonts::systemFont(11);
    case Kind::wrap: return VornDocFonts::systemFont(11.5, on_ ? QFont::DemiBold : QFont::Normal);
    case Kind::drawerSheet: return VornDocFonts::systemFont(11, on_ ? QFont::DemiBold : QFont::Normal);
    }
    return {};
}

QString VornWorkbookButton::shownText() const
{
    if (kind_ != Kind::tab) return text();
    // Only a tab is shortened. Its whole label stays readable in the tooltip that rebuildTabs()
    // sets.
    return QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, VornWorkbookMetrics::tabMaxWidth);
}

QSize VornWorkbookButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const qreal width = metrics.horizontalAdvance(shownText());
    switch (kind_) {
    // The 20 is the margin of 10 that paintEvent() leaves on each side: a label 60.3 wide asks for
    // 61 + 20 = 81. Rounding up keeps the last letter from being cut.
    case Kind::tab: return QSize(int(std::ceil(std::min(width, VornWorkbookMetrics::tabMaxWidth))) + 20, tabHeight);
    // The 12 makes room for the chevron, 8 wide with a gap of 4, and matches the offset at which
    // paintEvent() starts the text.
    case Kind::about: return QSize(int(std::ceil(width)) + 12, int(std::ceil(metrics.height())) + 4);
    case Kind::wrap: return QSize(int(std::ceil(width)) + 16, int(std::ceil(metrics.height())) + 6);
    case Kind::drawerSheet: return QSize(int(std::ceil(width)), int(std::ceil(metrics.height())));
    }
    return {};
}

void VornWorkbookButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font());
    const QRectF r = rect();
    switch (kind_) {
    case Kind::tab: {
        painter.setPen(on_ ? primaryInk(this) : secondaryInk(this));
        // The bottom 2 are kept free on every tab, selected or not, so the text does not jump when
        // the underline appears.
        painter.drawText(r.adjusted(10, 0, -10, -2), Qt::AlignLeft | Qt::AlignVCenter, shownText());
        if (on_) painter.fillRect(QRectF(0, r.height() - 2, r.width(), 2), accentInk(this));
        break;
    }
    case Kind::about: {
        const QColor ink = secondaryInk(this);
        // Centred by height: in a button 18 high the chevron starts at 5. It points down while the
        // drawer is open and right while it is closed.
        Platform::ViewKit::Symbols::draw(painter, QRectF(0, (r.height() - 8) / 2, 8, 8), on_ ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"), ink);
        painter.setPen(ink);
        painter.drawText(r.adjusted(12, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
        break;
    }
    case Kind::wrap: {
        if (on_) {
            QColor fill = accentInk(this);
            fill.setAlphaF(0.18f);
            QPainterPath shape;
            shape.addRoundedRect(r, 5, 5);
            painter.fillPath(shape, fill);
        }
        painter.setPen(primaryInk(this));
        painter.drawText(r, Qt::AlignCenter, text());
        break;
    }
    case Kind::drawerSheet:
        painter.setPen(accentInk(this));
        painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, text());
        break;
    }
}

// ---- status line ------------------------------------------------------------------------------------

class StatusLine final : public QWidget {
public:
    // The height is fixed, so a longer or shorter status never moves the grid above it.
    explicit StatusLine(QWidget* parent) : QWidget(parent) { setFixedHeight(int(VornWorkbookMetrics::statusHeight)); }
    void setText(const QString& text)
    {
        if (text_ == text) return;
        text_ = text;
        // The text is painted by hand and not held by a label, so a screen reader learns it only
        // from this name.
        setAccessibleName(text);
        update();
    }
    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QFont font = VornDocFonts::systemFont(10.5);
        painter.setFont(font);
        painter.setPen(secondaryInk(this));
        const QRectF box = QRectF(rect()).adjusted(10, 0, -10, 0);
        // Shortened in the middle, so both the start and the end of a long status stay readable.
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, QFontMetricsF(font).elidedText(text_, Qt::ElideMiddle, box.width()));
    }

private:
    QString text_;
};

// ---- the workbook ------------------------------------------------------------------------------------

VornWorkbook::VornWorkbook(Props props, VornWorkbookStateBinding* state, QWidget* parent)
    : QWidget(parent), props_(std::move(props)), state_(state), now_([] { return QDateTime::currentDateTime(); })
{
    setObjectName(id(QStringLiteral(".workbook")));
    AccessibleControl::install();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    stripTick_ = new QTimer(this);
    // About sixty steps a second while a glide runs. The position comes from the clock and not
    // from counting ticks, so a late tick makes the glide coarser, not longer.
    stripTick_->setInterval(16);
    connect(stripTick_, &QTimer::timeout, this, [this] { easeStrip(); });

    auto* strip = new QWidget(this);
    strip->setObjectName(id(QStringLiteral(".strip")));
    strip->setFixedHeight(int(VornWorkbookMetrics::stripHeight));
    auto* stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(8, 0, 8, 0);
    stripRow->setSpacing(0);
    stripScroll_ = new QScrollArea(strip);
    stripScroll_->setFrameShape(QFrame::NoFrame);
    stripScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stripScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The tab row keeps its own size and may be wider than the strip, which is what gives it room
    // to scroll. For the same reason render() has to size it by hand.
    stripScroll_->setWidgetResizable(false);
    stripScroll_->viewport()->setAutoFillBackground(false);
    // Made without a parent because setWidget() below hands it over to the scroll area, which then
    // owns it.
    tabs_ = new QWidget;
    tabs_->setAutoFillBackground(false);
    tabsLayout_ = new QHBoxLayout(tabs_);
    tabsLayout_->setContentsMargins(0, 0, 0, 0);
    tabsLayout_->setSpacing(0);
    stripScroll_->setWidget(tabs_);
    // The strip lies on the workbook's own ground; the scroll area would fill it in the window colour.
    tabs_->setAutoFillBackground(false);
    stripRow->addWidget(stripScroll_, 1);
    stripRow->addSpacing(8);
    aboutButton_ = new VornWorkbookButton(VornWorkbookButton::Kind::about, strip);
    aboutButton_->setText(QStringLiteral("About this sheet"));
    aboutButton_->setToolTip(QStringLiteral("The doc's own words about this sheet"));
    aboutButton_->setObjectName(id(QStringLiteral(".about")));
    connect(aboutButton_, &QAbstractButton::clicked, this, [this] { toggleAbout(); });
    stripRow->addWidget(aboutButton_);
    column->addWidget(strip);

    column->addWidget(divider(this));
    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(id(QStringLiteral(".toolbar")));
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(8, 5, 8, 5);
    tools->setSpacing(8);
    auto* filterBox = new QWidget(toolbar);
    filterBox->setObjectName(QStringLiteral("workbook.filterBox"));
    auto* filterRow = new QHBoxLayout(filterBox);
    filterRow->setContentsMargins(8, 4, 8, 4);
    filterRow->setSpacing(5);
    auto* funnel = new QLabel(filterBox);
    funnel->setPixmap(Platform::ViewKit::Symbols::pixmap(QStringLiteral("line.3.horizontal.decrease"), 10, secondaryInk(this), devicePixelRatioF()));
    filterRow->addWidget(funnel);
    filter_ = new QLineEdit(filterBox);
    filter_->setFrame(false);
    filter_->setPlaceholderText(QStringLiteral("Filter rows"));
    filter_->setFont(VornDocFonts::systemFont(11.5));
    filter_->setFixedWidth(180);
    filter_->setObjectName(id(QStringLiteral(".filter")));
    QPalette clear = filter_->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    filter_->setPalette(clear);
    // textEdited reports typing only. render() may therefore put the stored filter into the field
    // with setText() without starting another write.
    connect(filter_, &QLineEdit::textEdited, this, [this](const QString& text) { setFilter(text); });
    filterRow->addWidget(filter_);
    tools->addWidget(filterBox);

    columnsButton_ = new QToolButton(toolbar);
    columnsButton_->setText(QStringLiteral("Columns"));
    columnsButton_->setFont(VornDocFonts::systemFont(11.5));
    columnsButton_->setAutoRaise(true);
    columnsButton_->setPopupMode(QToolButton::InstantPopup);
    columnsButton_->setObjectName(id(QStringLiteral(".columns")));
    columnsMenu_ = new QMenu(columnsButton_);
    // Filled each time it is about to open, so its rows and check marks fit the sheet and the
    // hidden columns of that moment.
    connect(columnsMenu_, &QMenu::aboutToShow, this, [this] { fillColumnsMenu(); });
    columnsButton_->setMenu(columnsMenu_);
    // Named after their buttons for a screen reader; opened from the keyboard, the keyboard lands on a row.
    Platform::ViewKit::MenuOpening::follow(*columnsMenu_, columnsButton_);
    tools->addWidget(columnsButton_);

    wrapButton_ = new VornWorkbookButton(VornWorkbookButton::Kind::wrap, toolbar);
    wrapButton_->setText(QStringLiteral("Wrap"));
    wrapButton_->setObjectName(id(QStringLiteral(".wrap")));
    connect(wrapButton_, &QAbstractButton::clicked, this, [this] { toggleWrap(); });
    tools->addWidget(wrapButton_);

    exportButton_ = new QToolButton(toolbar);
    exportButton_->setText(QStringLiteral("Export"));
    exportButton_->setFont(VornDocFonts::systemFont(11.5));
    exportButton_->setAutoRaise(true);
    exportButton_->setPopupMode(QToolButton::InstantPopup);
    exportButton_->setObjectName(id(QStringLiteral(".export")));
    exportMenu_ = new QMenu(exportButton_);
    exportMenu_->addAction(QStringLiteral("Export CSV — this view"), this, [this] { exportSheet(SheetExport::Scope::view); });
    exportMenu_->addAction(QStringLiteral("Export CSV — the whole sheet"), this, [this] { exportSheet(SheetExport::Scope::sheet); });
    exportButton_->setMenu(exportMenu_);
    Platform::ViewKit::MenuOpening::follow(*exportMenu_, exportButton_);
    tools->addWidget(exportButton_);
    tools->addStretch(1);
    column->addWidget(toolbar);

    column->addWidget(divider(this));
    // Starts empty; the render() call at the end of the constructor gives it the first sheet. Grid
    // and placard hold the same stretch in the column, and render() shows one of the two.
    grid_ = new VornSheetGrid({}, this);
    grid_->setObjectName(id(QStringLiteral(".grid")));
    column->addWidget(grid_, 1);
    placard_ = new QWidget(this);
    placard_->setObjectName(id(QStringLiteral(".empty")));
    auto* placardColumn = new QVBoxLayout(placard_);
    placardColumn->setContentsMargins(16, 16, 16, 16);
    placardColumn->setSpacing(6);
    auto* placardTitle = new QLabel(QStringLiteral("No sheet in this doc"), placard_);
    placardTitle->setFont(VornDocFonts::systemFont(12, QFont::DemiBold));
    auto* placardDetail = new QLabel(QStringLiteral("A spreadsheet doc's sheets are its ::data blocks and its markdown tables. This one "
                                                    "has neither yet — Edit adds a table and the sheet appears."),
                                     placard_);
    placardDetail->setFont(VornDocFonts::systemFont(11.5));
    placardDetail->setWordWrap(true);
    placardDetail->setObjectName(QStringLiteral("workbook.placardDetail"));
    placardColumn->addWidget(placardTitle);
    placardColumn->addWidget(placardDetail);
    placardColumn->addStretch(1);
    column->addWidget(placard_, 1);

    column->addWidget(divider(this));
    status_ = new StatusLine(this);
    status_->setObjectName(id(QStringLiteral(".status")));
    column->addWidget(status_);

    drawerDivider_ = divider(this);
    column->addWidget(drawerDivider_);
    drawer_ = new QWidget(this);
    drawer_->setObjectName(id(QStringLiteral(".about.body")));
    drawer_->setMaximumHeight(drawerMaxHeight);
    drawer_->setAutoFillBackground(true);
    auto* drawerColumn = new QVBoxLayout(drawer_);
    drawerColumn->setContentsMargins(0, 0, 0, 0);
    drawerColumn->setSpacing(0);
    auto* drawerSheetsBox = new QWidget(drawer_);
    drawerSheetsBox->setObjectName(id(QStringLiteral(".about.sheets")));
    drawerSheets_ = new QHBoxLayout(drawerSheetsBox);
    drawerSheets_->setContentsMargins(12, 6, 12, 6);
    drawerSheets_->setSpacing(12);
    // This stretch stays the last item of the row: rebuildTabs() inserts its buttons by position
    // in front of it, which keeps them to the left.
    drawerSheets_->addStretch(1);
    drawerColumn->addWidget(drawerSheetsBox);
    if (props_.about) {
        // Called once, with the drawer as parent, and the widget is kept for as long as the
        // workbook lives. A null answer leaves the drawer without content, and hasAbout() then
        // says no unless the props decide otherwise.
        aboutContent_ = props_.about(drawer_);
        if (aboutContent_) drawerColumn->addWidget(aboutContent_, 1);
    }
    column->addWidget(drawer_);

    // This connection is what redraws after a change by the user as well as by the host. The same
    // binding may serve several listeners, so render() takes the value as it finds it.
    if (state_) connect(state_, &VornWorkbookStateBinding::changed, this, [this] { render(); });
    connect(&Platform::ViewKit::ColorScheme::shared(), &Platform::ViewKit::ColorScheme::changed, this, [this] { render(); });
    // The tabs come first, since render() marks the selected one and measures the row they form.
    rebuildTabs();
    render();
}

// A value given in the props wins outright. Without one, there must be both a builder and a widget
// that it returned.
bool VornWorkbook::hasAbout() const { return props_.hasAbout.value_or(static_cast<bool>(props_.about) && aboutContent_); }

void VornWorkbook::setSheets(QList<VornSheet> sheets)
{
    props_.sheets = std::move(sheets);
    // The buttons are tied to positions in the list, so a new list needs new buttons before
    // anything is drawn from it.
    rebuildTabs();
    render();
}

std::optional<int> VornWorkbook::sheetIndex() const
{
    return state_ ? state_->value().index(props_.sheets) : (props_.sheets.isEmpty() ? std::nullopt : std::optional<int>(0));
}

// Returns a copy, so a caller can go on using the sheet while its own write runs a render.
std::optional<VornSheet> VornWorkbook::sheet() const
{
    const auto index = sheetIndex();
    if (!index) return std::nullopt;
    return props_.sheets[*index];
}

SheetViewState VornWorkbook::viewState() const
{
    const auto s = sheet();
    if (!s || !state_) return SheetViewState::untouched();
    return state_->value().view(s->label);
}

std::pair<QStringList, SheetRows> VornWorkbook::projection() const
{
    const auto s = sheet();
    if (!s) return {};
    return viewState().projected(s->headers, s->rows, s->sortable);
}

VornWorkbookStyle VornWorkbook::style() const { return styleFor(std::nullopt); }

VornWorkbookStyle VornWorkbook::styleFor(std::optional<qsizetype> drawnRows) const
{
    VornWorkbookStyle::Status status;
    const auto s = sheet();
    if (s) {
        const SheetViewState settings = viewState();
        status.totalRows = s->totalRows.value_or(static_cast<int>(s->rows.size()));
        // render() passes the row count it already has; otherwise the projection, with its sort
        // and filter, is worked out here just to count rows. Either way this is the number left
        // after filtering.
        status.loadedRows = static_cast<int>(drawnRows ? *drawnRows : projection().second.size());
        // A stored sort may name a column that a newer version of the sheet lacks. It is then left
        // out of the status instead of reading past the headings.
        if (settings.sortColumn && *settings.sortColumn >= 0 && *settings.sortColumn < s->headers.size())
            status.sortedBy = VornWorkbookStyle::SortedBy{s->headers[*settings.sortColumn], settings.ascending};
        status.filter = settings.filter;
        status.hiddenColumns = static_cast<int>(settings.hidden.size());
        status.wrap = state_ && state_->value().wrap;
        status.sourceNote = s->sourceNote();
        status.note = note_;
    }
    return VornWorkbookStyle::resolve(static_cast<int>(props_.sheets.size()), hasAbout(), status);
}

QString VornWorkbook::statusText() const { return style().statusText; }

// Changes a copy and hands it over whole. The binding drops a value equal to the old one; any
// other is announced at once, so render() has already run when this returns. Whatever that render
// must see, such as a cleared note, has to be set before the call.
void VornWorkbook::write(const std::function<void(VornWorkbookState&)>& change)
{
    if (!state_) return;
    VornWorkbookState next = state_->value();
    change(next);
    state_->setValue(next);
}

void VornWorkbook::writeSheet(const std::function<void(SheetViewState&)>& change)
{
    const auto s = sheet();
    if (!s) return;
    // Reads and stores under the same label, and set() drops the entry again when the change leads
    // back to the defaults.
    write([&](VornWorkbookState& state) {
        SheetViewState settings = state.view(s->label);
        change(settings);
        state.set(settings, s->label);
    });
}

void VornWorkbook::selectSheet(int index)
{
    if (index < 0 || index >= props_.sheets.size()) return;
    // Cleared before the write, because the write already renders the status line.
    note_.reset();
    // The label is stored and not the position, so the choice holds when the host reorders the
    // sheets.
    write([&](VornWorkbookState& state) { state.selectedSheet = props_.sheets[index].label; });
    // Needed for the cases in which the write announces nothing, with no binding or with the
    // current sheet chosen again: the cleared note must still leave the status line.
    render();
}

void VornWorkbook::toggleAbout()
{
    write([](VornWorkbookState& state) { state.aboutOpen = !state.aboutOpen; });
}

void VornWorkbook::setFilter(const QString& text)
{
    // Stored exactly as typed, blanks included, so render() finds the field equal to the state and
    // leaves the cursor alone. Trimming is left to the filter step.
    writeSheet([&](SheetViewState& settings) { settings.filter = text; });
}

void VornWorkbook::toggleColumn(int column)
{
    const auto s = sheet();
    if (!s) return;
    // With two columns and column 1 hidden, toggling column 0 hides it, finds nothing visible and
    // shows it again. The settings then equal the old ones and no change is announced.
    writeSheet([&](SheetViewState& settings) {
        if (settings.hidden.contains(column)) settings.hidden.remove(column);
        else settings.hidden.insert(column);
        // The last visible column stays.
        if (settings.visibleColumns(static_cast<int>(s->headers.size())).isEmpty()) settings.hidden.remove(column);
    });
}

void VornWorkbook::showEveryColumn()
{
    writeSheet([](SheetViewState& settings) { settings.hidden.clear(); });
}

void VornWorkbook::toggleWrap()
{
    note_.reset();
    write([](VornWorkbookState& state) { state.wrap = !state.wrap; });
    // Without a binding the write does nothing, and this call still takes the old note off the
    // status line.
    render();
}

void VornWorkbook::exportSheet(SheetExport::Scope scope)
{
    const auto s = sheet();
    // Without a handler there is nowhere to send the file, and render() hides the export button in
    // that case.
    if (!s || !props_.onExport) return;
    // The time comes from now_, which the constructor sets to the system clock, and it gives the
    // file name its day.
    const SheetExport made = makeSheetExport(*s, viewState(), scope, now_());
    // The note tells of an export only once the host has kept it: a write under way says so when it
    // lands, and says nothing when it fails, as a refused export says nothing.
    const QFuture<bool> landing = props_.onExport(made).landing;
    // Keeps its own copy of the note text, since the export is a local value and the answer may
    // come after this method has returned.
    const auto told = [this, note = QStringLiteral("Exported ") + made.suggestedName](bool kept) {
        if (!kept) return;
        note_ = note;
        render();
    };
    if (landing.isFinished()) {
        // A future can finish without a result, for example when it was cancelled. The count is
        // tested first because result() needs one to read; no result counts as not kept.
        told(landing.resultCount() > 0 && landing.result());
        return;
    }
    // Watched by an object of the workbook's: an answer that comes after it is gone goes nowhere.
    auto* watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, told] {
        const QFuture<bool> landed = watcher->future();
        told(landed.resultCount() > 0 && landed.result());
        // Deleted later and not at once, because this runs inside a signal of the watcher itself.
        watcher->deleteLater();
    });
    // Given last, after the connection is made, so a future that finishes in between is still
    // noticed.
    watcher->setFuture(landing);
}

void VornWorkbook::sort(int drawnColumn)
{
    const auto s = sheet();
    if (!s || !s->sortable) return;
    // The grid counts only the columns it draws. With column 1 of four hidden the visible ones are
    // 0, 2, 3, so a click on drawn column 1 sorts data column 2.
    const QList<int> columns = viewState().visibleColumns(static_cast<int>(s->headers.size()));
    // Stops a position that no longer fits, for instance when the columns changed after the grid
    // was drawn.
    if (drawnColumn < 0 || drawnColumn >= columns.size()) return;
    writeSheet([&](SheetViewState& settings) { settings = SheetViewState::nextSort(settings, columns[drawnColumn]); });
}

void VornWorkbook::resizeColumn(int drawnColumn, qreal width)
{
    const auto s = sheet();
    if (!s) return;
    const QList<int> columns = viewState().visibleColumns(static_cast<int>(s->headers.size()));
    if (drawnColumn < 0 || drawnColumn >= columns.size()) return;
    // Stored under the data column, so the width stays with its column while others are hidden or
    // shown again. It is stored as given; drawnWidths() applies the lower limit.
    writeSheet([&](SheetViewState& settings) { settings.widths.insert(columns[drawnColumn], width); });
}

void VornWorkbook::copied(const SheetTSV::Block& block)
{
    // An empty block leaves the clipboard as it was, but the sentence about the copy is still
    // shown.
    if (!block.text.isEmpty()) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(block.text);
    }
    note_ = SheetTSV::sentence(block);
    // The note is not part of the bound state, so no announcement follows and the status line has
    // to be refreshed here.
    render();
}

QList<qreal> VornWorkbook::drawnWidths(const QStringList& headers, const SheetRows& rows, const QList<int>& columns,
                                       const SheetViewState& settings)
{
    // Measured on the projected headings and rows, so this list is indexed by drawn position,
    // while the stored widths are keyed by data column.
    const QList<qreal> automatic = VornWorkbookStyle::autoColumnWidths(headers, rows, VornWorkbookMetrics::widthSample);
    QList<qreal> widths;
    widths.reserve(columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // With columns 0 and 2 drawn and a width stored for 2, drawn column 0 takes its automatic
        // width and drawn column 1 the stored one, raised to the minimum if it is narrower.
        const auto stored = settings.widths.constFind(columns[i]);
        if (stored != settings.widths.cend()) widths << std::max(*stored, VornWorkbookMetrics::minColumnWidth);
        else widths << (i < automatic.size() ? automatic[i] : VornWorkbookMetrics::autoMinColumnWidth);
    }
    return widths;
}

void VornWorkbook::rebuildTabs()
{
    // A deleted widget leaves its layout by itself, so the rows need no clearing and the stretch
    // at the end of the drawer's row survives.
    for (auto* tab : std::as_const(tabButtons_)) delete tab;
    for (auto* button : std::as_const(drawerButtons_)) delete button;
    tabButtons_.clear();
    drawerButtons_.clear();
    for (qsizetype n = 0; n < props_.sheets.size(); ++n) {
        const QString& label = props_.sheets[n].label;
        auto* tab = new VornWorkbookButton(VornWorkbookButton::Kind::tab, tabs_);
        tab->setText(label);
        tab->setToolTip(label);
        tab->setObjectName(id(QStringLiteral(".strip.%1").arg(n)));
        // The position is captured by value and stays right because a new list of sheets goes
        // through setSheets(), which makes the buttons anew.
        connect(tab, &QAbstractButton::clicked, this, [this, n] { selectSheet(static_cast<int>(n)); });
        tabsLayout_->addWidget(tab);
        tabButtons_ << tab;

        auto* button = new VornWorkbookButton(VornWorkbookButton::Kind::drawerSheet, drawer_);
        button->setText(label);
        button->setObjectName(id(QStringLiteral(".about.sheet.%1").arg(n)));
        connect(button, &QAbstractButton::clicked, this, [this, n] { selectSheet(static_cast<int>(n)); });
        // Inserted by position, which keeps the order of the sheets and leaves the stretch at the
        // end.
        drawerSheets_->insertWidget(static_cast<int>(n), button);
        // Both lists grow together, one entry per sheet, and render() relies on that when it
        // indexes them with the same number.
        drawerButtons_ << button;
    }
    // Forgets which tab was shown, so the next render() counts as a first showing and does not
    // scroll the strip.
    shownIndex_.reset();
}

void VornWorkbook::fillColumnsMenu()
{
    // Also deletes the actions of the last opening, which the menu owns, together with their
    // connections.
    columnsMenu_->clear();
    const auto s = sheet();
    if (!s) return;
    const SheetViewState settings = viewState();
    // Goes through the sheet's own headings and not the projected ones, or a hidden column would
    // have no row from which to bring it back.
    for (qsizetype i = 0; i < s->headers.size(); ++i) {
        // A blank heading would give an empty menu row, so the column's letter stands in for it.
        const QString title = s->headers[i].isEmpty() ? SheetColumnLetters::letter(i) : s->headers[i];
        QAction* action = columnsMenu_->addAction(title);
        action->setCheckable(true);
        action->setChecked(!settings.hidden.contains(static_cast<int>(i)));
        // The number is already a data column, as toggleColumn() expects, and needs no translation
        // as in sort().
        connect(action, &QAction::triggered, this, [this, i] { toggleColumn(static_cast<int>(i)); });
    }
    if (!settings.hidden.isEmpty()) {
        columnsMenu_->addSeparator();
        columnsMenu_->addAction(QStringLiteral("Show every column"), this, [this] { showEveryColumn(); });
    }
}

// Brings every widget in line with the state, the sheets and the note. It writes nothing to the
// binding itself and can be called as often as needed, which is why methods call it even when a
// write may have done so already.
void VornWorkbook::render()
{
    const VornWorkbookState state = state_ ? state_->value() : VornWorkbookState{};
    const auto index = sheetIndex();
    const auto s = sheet();
    const SheetViewState settings = viewState();

    for (qsizetype n = 0; n < tabButtons_.size(); ++n) {
        const bool selected = index && *index == n;
        tabButtons_[n]->setOn(selected);
        drawerButtons_[n]->setOn(selected);
    }
    // The selected tab is bolder and so wider, and the scroll area does not resize the row. This
    // must come after the marking above and before the positions of the tabs are read below.
    tabs_->adjustSize();
    if (index && shownIndex_ && index != shownIndex_ && *index < tabButtons_.size()) {
        // A newly chosen tab is brought to the middle of the strip; nothing scrolls on first showing.
        const QWidget* tab = tabButtons_[*index];
        const QScrollBar* bar = stripScroll_->horizontalScrollBar();
        // Puts the tab's middle on the strip's middle: a tab at 400 and 100 wide in a strip
        // showing 300 gives 400 + 50 - 150 = 300. Near either end the limit of the bar holds it
        // back.
        const int target = std::clamp(tab->x() + tab->width() / 2 - stripScroll_->viewport()->width() / 2, bar->minimum(), bar->maximum());
        if (target != bar->value()) {
            // Starts from where the strip stands now, so choosing another tab during a glide
            // carries on from there without a jump.
            stripFrom_ = bar->value();
            stripTo_ = target;
            stripStart_ = Platform::ViewKit::AnimationClock::current().now();
            stripTick_->start();
        }
    }
    // Remembered only after the comparison above, so a later render with the same sheet does not
    // start the glide again.
    shownIndex_ = index;
    aboutButton_->setVisible(hasAbout());
    aboutButton_->setOn(state.aboutOpen);

    // Touched only when the texts differ: setText() puts the cursor at the end, which would
    // disturb typing in the middle of the filter.
    if (filter_->text() != settings.filter) filter_->setText(settings.filter);
    wrapButton_->setOn(state.wrap);
    wrapButton_->setToolTip(state.wrap ? QStringLiteral("Wrap is on: long cells wrap onto up to six lines")
                                       : QStringLiteral("Wrap long cells onto more lines"));
    wrapButton_->setAccessibleDescription(state.wrap ? QStringLiteral("on") : QStringLiteral("off"));
    exportButton_->setVisible(static_cast<bool>(props_.onExport));

    grid_->setVisible(s.has_value());
    placard_->setVisible(!s.has_value());
    // A palette set on a label does not follow the scheme, so the muted colour is set again on
    // each render.
    if (auto* detail = placard_->findChild<QLabel*>(QStringLiteral("workbook.placardDetail"))) {
        QPalette muted = detail->palette();
        muted.setColor(QPalette::WindowText, secondaryInk(this));
        detail->setPalette(muted);
    }
    // Stays without a value when there is no sheet, and styleFor() then leaves the status at its
    // defaults.
    std::optional<qsizetype> drawnRows;
    if (s) {
        const auto [headers, rows] = projection();
        drawnRows = rows.size();
        // Made from the same settings and heading count as the projection, so the entry at each
        // position is the data column behind the heading drawn there.
        const QList<int> columns = settings.visibleColumns(static_cast<int>(s->headers.size()));
        VornSheetGrid::Props grid;
        grid.headers = headers;
        grid.rows = rows;
        grid.widths = drawnWidths(headers, rows, columns, settings);
        grid.frozenColumns = std::min(static_cast<int>(headers.size()), props_.frozenColumns);
        if (settings.sortColumn) {
            // The sort mark needs the drawn position: with column 1 hidden, a sort by data column
            // 2 is marked on drawn column 1. When the sorted column is itself hidden there is no
            // mark, though the rows keep its order.
            const auto drawn = columns.indexOf(*settings.sortColumn);
            if (drawn >= 0) grid.sortColumn = static_cast<int>(drawn);
        }
        grid.sortAscending = settings.ascending;
        grid.rowOffset = 0;
        // The grid receives the whole projection at once, so it starts at row 0 and the total is
        // the number of rows passed. Rows that exist only on the host's side are mentioned in the
        // status line.
        grid.totalRows = static_cast<int>(rows.size());
        grid.wrap = state.wrap;
        grid.onSort = [this](int c) { sort(c); };
        grid.onResize = [this](int c, qreal w) { resizeColumn(c, w); };
        grid.onCopy = [this](const SheetTSV::Block& b) { copied(b); };
        grid_->setProps(std::move(grid));
    }
    status_->setText(styleFor(drawnRows).statusText);
    // The state may say open for a workbook that has nothing to show there, so both conditions
    // must hold.
    const bool drawerShown = hasAbout() && state.aboutOpen;
    drawerDivider_->setVisible(drawerShown);
    drawer_->setVisible(drawerShown);
    // The dividers are painted by the workbook, so showing or hiding the drawer calls for a
    // repaint here.
    update();
}

int VornWorkbook::stripOffset() const { return stripScroll_->horizontalScrollBar()->value(); }

// Has a value only while the strip is gliding; easeStrip() clears it on arrival.
std::optional<int> VornWorkbook::stripTarget() const { return stripTo_; }

void VornWorkbook::easeStrip()
{
    if (!stripTo_) return stripTick_->stop();
    // The share of the time that has passed, held between 0 and 1: 0.06 seconds into a glide of
    // 0.12 it is 0.5. A tick that comes late still ends at 1 and not beyond it.
    const double t = std::clamp((Platform::ViewKit::AnimationClock::current().now() - stripStart_) / stripEaseSeconds, 0.0, 1.0);
    const double eased = Platform::ViewKit::easeInOut(t);
    stripScroll_->horizontalScrollBar()->setValue(int(std::lround(stripFrom_ + (*stripTo_ - stripFrom_) * eased)));
    if (t >= 1) {
        // Cleared together with stopping the timer, so an idle strip costs nothing and
        // stripTarget() reports that it is at rest.
        stripTo_.reset();
        stripTick_->stop();
    }
}

bool VornWorkbook::event(QEvent* event)
{
    // Colours and status depend on the environment of the widget, so a change there renders again;
    // the event then goes on to the base class.
    if (event->type() == Platform::ViewKit::Environment::changeEventType()) render();
    return QWidget::event(event);
}

void VornWorkbook::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(this));
    const QColor line = VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::separator)}.resolve(this);
    // The divider above a closed drawer is hidden and must not leave a line behind.
    for (const QWidget* child : findChildren<QWidget*>(QStringLiteral("workbook.divider"), Qt::FindDirectChildrenOnly))
        if (child->isVisible()) painter.fillRect(child->geometry(), line);
    // The filter field lies on the inset colour in a rounded box.
    if (const QWidget* box = findChild<QWidget*>(QStringLiteral("workbook.filterBox"))) {
        QPainterPath shape;
        // The box sits inside the toolbar, so its own position counts from there and has to be
        // mapped to the workbook, on which the shape is painted.
        shape.addRoundedRect(QRectF(QRect(box->mapTo(this, QPoint(0, 0)), box->size())), 6, 6);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(shape, VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docInset)}.resolve(this));
    }
    QPalette inset = drawer_->palette();
    inset.setColor(QPalette::Window, VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docInset)}.resolve(this));
    // Set only when it differs: a new palette asks for another repaint, and doing that on every
    // paint would never come to rest.
    if (drawer_->palette() != inset) drawer_->setPalette(inset);
}

ExportOutcome saveSheetExport(const SheetExport& sheetExport, QWidget* parent)
{
    Platform::ViewKit::SavePanelRequest request;
    request.title = QStringLiteral("Export CSV");
    request.prompt = QStringLiteral("Export");
    request.suggestedName = sheetExport.suggestedName;
    request.nameFilters = {QStringLiteral("CSV files (*.csv)")};
    request.parent = parent;
    const auto path = Platform::ViewKit::Presenter::current().savePanel(request);
    // Closing the panel without a choice writes nothing and is answered with false.
    if (!path) return false;
    // The answer is given on the window's thread, by an object of its own made there and left to the
    // process's end, so that what waits on it there (the workbook's note) follows at once, and an
    // answer that comes after the application is gone goes nowhere.
    static QObject* const answers = new QObject;
    // Shared because a QPromise cannot be copied, while both callbacks below need to hold it. If
    // they are dropped without running, the last holder's end cancels the future, and the workbook
    // reads that as not kept.
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QFuture<bool> landing = promise->future();
    // By the path's bytes: a folder or name that is not UTF-8 is written as the one chosen (QSaveFile
    // would write the UTF-8 of another name).
    // Whole or not at all (an interrupted export never leaves half a file where the old one was, nor
    // anything beside it), after the exports asked for before, and within the quit's plan.
    Platform::Files::ExportWrites::shared().write(Platform::ViewKit::LocalPath::bytes(*path), sheetExport.text.toUtf8(), [promise](bool kept) {
        // Handed over to the thread on which the answers object lives, since the writer may call
        // back from another one.
        QMetaObject::invokeMethod(answers, [promise, kept] {
            // The result goes in before the finish, because whoever waits looks for it as soon as
            // the future is finished.
            promise->addResult(kept);
            promise->finish();
        });
    });
    // Returned while the write may still be under way; exportSheet() watches it and shows its note
    // when the answer arrives.
    return landing;
}

}  // namespace VornDocKit
