#include "KitTestApp.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocPropertiesLedger.h"
#include "VornDocKit/Primitives/VornDocSchemaGrid.h"
#include "VornDocKit/Primitives/VornDocWrappedLayout.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QAccessible>
#include <QImage>
#include <QTextLayout>
#include <QVBoxLayout>

#include <memory>

#include <gtest/gtest.h>

using namespace VornDocKit;
using Platform::ViewKit::Scheme;

namespace {

void applyKitScheme(QWidget& view, Scheme scheme)
{
    Platform::ViewKit::ColorScheme::shared().force(scheme);
    view.setPalette(SystemChrome::palette(scheme));
}

TEST(VornDocLedgerRow, TrimsDropsBlanksAndKeepsOrderAndDuplicates)
{
    const auto rows = VornDocLedgerRow::rows({{QStringLiteral("  region "), QStringLiteral(" eu-west \n")},
                                              {QStringLiteral("plan"), QStringLiteral("   ")},
                                              {QStringLiteral(""), QStringLiteral("orphan")},
                                              {QStringLiteral("region"), QStringLiteral("us-east")}});
    const QList<VornDocLedgerRow> expected{{0, QStringLiteral("region"), QStringLiteral("eu-west")},
                                           {1, QStringLiteral("region"), QStringLiteral("us-east")}};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(rows[1].id(), QStringLiteral("1\u00B7region"));
    EXPECT_NE(rows[0].id(), rows[1].id());
}

TEST(VornModelRow, FieldsAndConstraintWordsBecomeRowsAndPills)
{
    const auto rows = VornModelRow::rows(
        {{QStringLiteral(" id "), QStringLiteral(" uuid "), {QStringLiteral(" Primary "), QStringLiteral("required"), QStringLiteral("UNIQUE")}},
         {QStringLiteral("  "), QStringLiteral("int"), {QStringLiteral("primary")}},
         {QStringLiteral("email"), QStringLiteral(" \n"), {QStringLiteral("max 255"), QStringLiteral("  "), QStringLiteral("unique"), QStringLiteral("unique")}}},
        QStringLiteral("string"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].index, 0);
    EXPECT_EQ(rows[0].name, QStringLiteral("id"));
    EXPECT_EQ(rows[0].type, QStringLiteral("uuid"));
    const QList<VornModelConstraint> keys{{QStringLiteral("Primary"), QStringLiteral("Primary key"), true},
                                          {QStringLiteral("required"), QStringLiteral("Required"), true},
                                          {QStringLiteral("UNIQUE"), QStringLiteral("Unique"), true}};
    EXPECT_EQ(rows[0].constraints, keys);
    // The blank-named field went with its constraint; the next field takes its index.
    EXPECT_EQ(rows[1].index, 1);
    EXPECT_EQ(rows[1].type, QStringLiteral("string"));
    const QList<VornModelConstraint> plain{{QStringLiteral("max 255"), QStringLiteral("max 255"), false},
                                           {QStringLiteral("unique"), QStringLiteral("Unique"), true},
                                           {QStringLiteral("unique"), QStringLiteral("Unique"), true}};
    EXPECT_EQ(rows[1].constraints, plain);
    EXPECT_EQ(VornModelConstraint::resolve(std::nullopt), std::nullopt);
    EXPECT_EQ(VornModelConstraint::resolve(QStringLiteral(" \t")), std::nullopt);
}

// The sheet both tests draw: a ledger with a key longer than its column and a value that wraps, and a
// schema grid with key and plain pills.
struct Sheet {
    QWidget widget;
    VornDocPropertiesLedger* ledger = nullptr;
    VornDocSchemaGrid* grid = nullptr;
    VornDocSchemaGrid* empty = nullptr;
    VornDocSchemaGrid::Layout layout{6, 10, 90, 70, 4, 6, 2, 4, 0.15, 6, 2, 4, 0.12};

    Sheet()
    {
        widget.setAutoFillBackground(true);
        widget.setFixedWidth(440);
        auto* column = new QVBoxLayout(&widget);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(16);
        ledger = new VornDocPropertiesLedger(
            VornDocLedgerRow::rows({{QStringLiteral("region"), QStringLiteral("eu-west-1")},
                                    {QStringLiteral("a very long key that cannot fit"), QStringLiteral("short")},
                                    {QStringLiteral("endpoint"),
                                     QStringLiteral("https://api.example.com/v2/projects/oxbane/deployments/latest/status")}}),
            80, 6, 12);
        grid = new VornDocSchemaGrid(
            VornModelRow::rows({{QStringLiteral("id"), QStringLiteral("uuid"), {QStringLiteral("primary")}},
                                {QStringLiteral("email"), QString(), {QStringLiteral("required"), QStringLiteral("unique"), QStringLiteral("max 255")}},
                                {QStringLiteral("created_at"), QStringLiteral("timestamp"), {}}},
                               QStringLiteral("string")),
            layout);
        empty = new VornDocSchemaGrid({}, layout);
        column->addWidget(ledger);
        column->addWidget(grid);
        column->addWidget(empty);
        // The wrapped value makes the ledger's height depend on its width.
        widget.resize(440, widget.heightForWidth(440));
        widget.show();
        Platform::ViewKit::Testing::settleEvents();
    }
};

TEST(VornDocPropertiesLedger, KeysAreCutToTheirColumnAndValuesWrap)
{
    kitTestApp();
    Sheet sheet;
    Platform::ViewKit::Testing::grabBothAppearances(sheet.widget, "vorndockit-ledger", "ledger-and-schema-grid", applyKitScheme);
    // One element a line, read from outside the ledger's own drawing.
    QAccessibleInterface* ledger = QAccessible::queryAccessibleInterface(sheet.ledger);
    ASSERT_EQ(ledger->childCount(), 3);
    EXPECT_EQ(ledger->child(0)->text(QAccessible::Name), QStringLiteral("region: eu-west-1"));
    EXPECT_EQ(ledger->child(1)->text(QAccessible::Name), QStringLiteral("a very long key that cannot fit: short"));
    EXPECT_EQ(ledger->child(1)->role(), QAccessible::Client);
    // One text line for the cut key, several for the long value; the row gap between them.
    const QRect first = sheet.ledger->lineRect(0), second = sheet.ledger->lineRect(1), third = sheet.ledger->lineRect(2);
    EXPECT_EQ(first.height(), second.height());
    EXPECT_GE(third.height(), 2 * second.height());
    EXPECT_EQ(second.y() - first.bottom() - 1, 6);
    EXPECT_EQ(third.bottom() + 1, sheet.ledger->height());

    // No key ink past the key column (80) in the second line: its key was cut, not spilled.
    applyKitScheme(sheet.widget, Scheme::light);
    Platform::ViewKit::Testing::settleEvents();
    const QImage line = sheet.ledger->grab(second).toImage();
    const QColor ground = line.pixelColor(line.width() - 1, 0);
    int inkInGap = 0;
    for (int y = 0; y < line.height(); ++y)
        for (int x = 81; x < 80 + 12; ++x) inkInGap += line.pixelColor(x, y) != ground;
    EXPECT_EQ(inkInGap, 0);
    Platform::ViewKit::ColorScheme::shared().force(std::nullopt);
}

// A ledger keeps each value's one-line shaping for every width it is given: whatever widths it was
// measured at before, a width wraps (and draws) exactly as a ledger only ever measured at that width.
TEST(VornDocPropertiesLedger, AWidthWrapsAsIfItWereTheFirstWhateverCameBefore)
{
    kitTestApp();
    const auto rows = VornDocLedgerRow::rows({{QStringLiteral("region"), QStringLiteral("eu-west-1")},
                                              {QStringLiteral("url"), QStringLiteral("postgres://db.internal:5432/app")}});
    const auto fresh = [&] { return std::make_unique<VornDocPropertiesLedger>(rows, 80, 6, 12); };
    const int preferred = fresh()->sizeHint().width();
    VornDocPropertiesLedger walked(rows, 80, 6, 12);
    // Down past the long value's own width (where it starts to wrap), far down, then back up.
    for (const int width : {preferred + 40, preferred, preferred - 1, preferred - 8, preferred - 30, 100, preferred, 130, 600}) {
        SCOPED_TRACE(width);
        const auto alone = fresh();
        EXPECT_EQ(walked.heightForWidth(width), alone->heightForWidth(width));
        walked.resize(width, walked.heightForWidth(width));
        alone->resize(width, alone->heightForWidth(width));
        EXPECT_EQ(walked.grab().toImage(), alone->grab().toImage());
        // And wraps where the value's own text wraps beside an 80-pt key and a 12-pt gap.
        QTextLayout own(rows[1].value, VornDocTypography::monospaced(VornDocTypography::meta()));
        layOutWrapped(own, width - 92);
        EXPECT_EQ(walked.lineRect(1).height() > walked.lineRect(0).height(), own.lineCount() > 1);
    }
    // The long value does wrap at the narrow end.
    EXPECT_GT(walked.heightForWidth(130), walked.heightForWidth(preferred));
}

TEST(VornDocSchemaGrid, KeyPillsTakeTheAccentAndOthersTheTertiaryGround)
{
    kitTestApp();
    Sheet sheet;
    // One element a line, read from outside the grid's own drawing.
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(sheet.grid);
    ASSERT_EQ(grid->childCount(), 3);
    EXPECT_EQ(grid->child(1)->text(QAccessible::Name), QStringLiteral("email, string, Required, Unique, max 255"));
    EXPECT_EQ(grid->child(1)->role(), QAccessible::Client);
    const QRect first = sheet.grid->lineRect(0), second = sheet.grid->lineRect(1), third = sheet.grid->lineRect(2);
    EXPECT_EQ(first.y(), 0);
    EXPECT_EQ(second.y() - first.bottom() - 1, 6);
    EXPECT_EQ(third.bottom() + 1, sheet.grid->height());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(sheet.empty)->childCount(), 0);
    EXPECT_EQ(sheet.empty->sizeHint().height(), 0);

    for (Scheme scheme : {Scheme::light, Scheme::dark}) {
        applyKitScheme(sheet.widget, scheme);
        Platform::ViewKit::Testing::settleEvents();
        const VornDocEnvironment environment = VornDocEnvironment::of(sheet.grid);
        const QColor accent = environment.vornTheme.accent;
        const QImage image = sheet.grid->grab(second).toImage();
        const QColor ground = sheet.widget.palette().color(QPalette::Window);
        const auto blend = [&](const QColor& over, qreal alpha) {
            return QColor::fromRgbF(ground.redF() * (1 - alpha) + over.redF() * alpha,
                                    ground.greenF() * (1 - alpha) + over.greenF() * alpha,
                                    ground.blueF() * (1 - alpha) + over.blueF() * alpha);
        };
        const auto near = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 && std::abs(a.blue() - b.blue()) <= 2;
        };
        // The type chip starts at the name column plus the column gap; its wash is the accent at 0.12.
        const int chipX = 90 + 10 + 2;
        EXPECT_TRUE(near(image.pixelColor(chipX, image.height() / 2), blend(accent, 0.12))) << int(scheme);
        // The first pill ("Required", a key) starts after the type column: the accent at 0.15.
        const int pillX = 90 + 10 + 70 + 10 + 2;
        EXPECT_TRUE(near(image.pixelColor(pillX, image.height() / 2), blend(accent, 0.15))) << int(scheme);
        // The last pill ("max 255") lies on the tertiary ground at full opacity.
        int plainGround = 0;
        const QColor tertiary = vornTertiaryBackground.resolve(environment);
        const QColor expectedPlain = blend(tertiary, tertiary.alphaF());
        for (int x = pillX; x < image.width(); ++x) plainGround += near(image.pixelColor(x, image.height() / 2), expectedPlain);
        EXPECT_GT(plainGround, 4) << int(scheme);
    }
    Platform::ViewKit::ColorScheme::shared().force(std::nullopt);
}

}  // namespace
