#pragma once
// What the sheet and workbook tests share: a fixture that draws in the light appearance with the kit's
// faces, and Python's csv module as the outside reader of our CSV and tab-separated texts.
#include "KitTestApp.h"
#include "Platform/ViewKit/ColorScheme.h"
#include "VornDocKit/Profiles/Workbook/SheetCSV.h"
#include "VornDocKit/VornDocFonts.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

class LightSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kitTestApp();
        VornDocKit::VornDocFonts::registerBundledFonts();
        Platform::ViewKit::ColorScheme::shared().force(Platform::ViewKit::Scheme::light);
    }
    void TearDown() override { Platform::ViewKit::ColorScheme::shared().force(std::nullopt); }
};

// The rows Python's csv module reads from the file at `path` with `delimiter`.
inline VornDocKit::SheetRows readWithPython(const QString& path, QChar delimiter = u',')
{
    QProcess python;
    const QString script = QStringLiteral(
        "import csv, json, sys\n"
        "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
        "    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[2]))))\n");
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, path, QString(delimiter)});
    EXPECT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    VornDocKit::SheetRows rows;
    for (const QJsonValue row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        QStringList cells;
        for (const QJsonValue cell : row.toArray()) cells << cell.toString();
        rows << cells;
    }
    return rows;
}

// `text` written to a file of the test folder as UTF-8 (no newline translation), read back by Python.
inline VornDocKit::SheetRows writeAndReadWithPython(const QString& text, QChar delimiter, const QString& name)
{
    const QString path = QDir(QStringLiteral(OXB_TEST_TMP)).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    file.close();
    return readWithPython(path, delimiter);
}
