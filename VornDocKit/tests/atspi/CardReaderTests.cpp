// What a screen reader hears from the manifest, infrastructure and developer cards, read from outside the
// process: the gallery's examples shown in a real window (xcb, under Xvfb) with Qt's accessibility bridge
// on, the accessibility bus started beside a private session bus, and pyatspi walking the application
// through the registry. It must read the very names, in the same order, that QAccessible gives inside the
// process, and the heads the cards hide must reach it hidden too.
#include "../CardFamilies.h"
#include "../KitTestApp.h"
#include "Platform/ViewKit/tests/AccessibilityBus.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "VornDocKit/VornDocFonts.h"

#include <QAccessible>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>


using namespace VornDocKit;

namespace {

struct ReadElement {
    QString name;
    bool visible = true;
    friend bool operator==(const ReadElement&, const ReadElement&) = default;
};

std::ostream& operator<<(std::ostream& out, const ReadElement& element)
{
    return out << '"' << element.name.toStdString() << '"' << (element.visible ? "" : " (hidden)");
}

// Every named element under `node`, itself first, in tree order, as QAccessible presents it.
void collectNamed(QAccessibleInterface* node, QList<ReadElement>& out)
{
    if (!node) return;
    const QString name = node->text(QAccessible::Name);
    if (!name.isEmpty()) out.append({name, !node->state().invisible});
    for (int index = 0; index < node->childCount(); ++index) collectNamed(node->child(index), out);
}

// Runs the pyatspi reader on this process, keeping the event loop turning so that Qt's bridge answers
// the reader's calls; returns its elements, or an empty list with the reader's complaint in `error`.
QList<ReadElement> readFromOutside(QString& error)
{
    const std::optional<QByteArray> output = Platform::ViewKit::Testing::readFromOutside(
        QStringLiteral(OXB_SYSTEM_PYTHON), QStringLiteral(OXB_SOURCE_DIR "/VornDocKit/tests/atspi/read_accessible_names.py"), error);
    if (!output) return {};
    QJsonParseError parsed;
    const QJsonDocument document = QJsonDocument::fromJson(*output, &parsed);
    if (parsed.error != QJsonParseError::NoError) {
        error = parsed.errorString();
        return {};
    }
    QList<ReadElement> elements;
    for (const QJsonValue& value : document.array()) {
        const QJsonObject element = value.toObject();
        const QString name = element.value(QStringLiteral("name")).toString();
        if (!name.isEmpty()) elements.append({name, element.value(QStringLiteral("visible")).toBool()});
    }
    return elements;
}

bool readsName(const QList<ReadElement>& elements, const QString& name)
{
    return std::any_of(elements.begin(), elements.end(), [&](const ReadElement& element) { return element.visible && element.name == name; });
}

TEST(CardReader, AScreenReaderHearsWhatQAccessibleSays)
{
    VornDocFonts::registerBundledFonts();
    Platform::ViewKit::Testing::AccessibilityBus bus(QStringLiteral(OXB_ATSPI_BUS_LAUNCHER));
    ASSERT_TRUE(bus.started());

    QScrollArea window;
    window.setWindowTitle(QStringLiteral("Manifest, infrastructure and developer cards"));
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    QList<const VornBlockEntry*> entries = infraEntries();
    entries += developerEntries();
    for (const VornBlockEntry* entry : entries)
        for (const VornBlockExample& example : entry->examples) {
            QWidget* view = example.view(column);
            if (example.width) view->setFixedWidth(static_cast<int>(*example.width));
            layout->addWidget(view);
        }
    window.setWidget(column);
    window.setWidgetResizable(true);
    window.resize(720, 900);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    Platform::ViewKit::Testing::settleEvents();

    QList<ReadElement> inside;
    collectNamed(QAccessible::queryAccessibleInterface(&window), inside);
    ASSERT_GT(inside.size(), entries.size());

    QString error;
    const QList<ReadElement> outside = readFromOutside(error);
    ASSERT_FALSE(outside.isEmpty()) << error.toStdString();
    EXPECT_EQ(outside, inside);

    // Whole-card sentences, container labels and rows, as the cards word them.
    for (const char* name : {"Environment, required — 3 variables", "Pipeline: Parse, then Resolve, then Render", "accent: #0a84ff",
                             "Smoke Checks — 2 checks", "GET, /healthz, 200", "Dependencies — 2 crates", "Volumes — 2 volumes",
                             "data, /data", "marketplace — platform=fly, region=sjc, port=8080, binary=marketplace-server, auth=password"})
        EXPECT_TRUE(readsName(outside, QString::fromUtf8(name))) << name;
    // The containers' heads are drawn but never read: their label already says what they hold.
    for (const char* head : {"Smoke Checks", "Dependencies", "Volumes"})
        EXPECT_FALSE(readsName(outside, QString::fromUtf8(head))) << head;
}

} // namespace
