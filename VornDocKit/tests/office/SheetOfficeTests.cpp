// LibreOffice, run headless, opens our CSV exports: formula-like cells arrive as text, never as live
// formulas, and a plain "-5" stays a number. A control file written without the guard does give
// formulas, so the check is known to see them.
#include "VornDocKit/Profiles/Workbook/SheetCSV.h"
#include "VornDocKit/Profiles/Workbook/VornSheet.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "tools/testing/OutsidePeer.h"

using namespace VornDocKit;

namespace {

struct OfficeCell {
    QString formula;
    QString valueType;
    QString value;
    QString text;
};

// Converts `csv` to flat OpenDocument with LibreOffice and reads the cells of the first table, row by
// row. Each conversion has a folder and a profile of its own, made for it and removed after, so that
// tests run side by side, and runs of two checkouts at once, never share an office's profile, its
// lock or its files; the office runs as an outside peer (tools/testing/OutsidePeer.h), ended with the
// test.
QList<QList<OfficeCell>> openInOffice(const QString& csv, const QString& name)
{
    QTemporaryDir place(QStringLiteral(OXB_TEST_TMP "/office-XXXXXX"));
    EXPECT_TRUE(place.isValid()) << place.errorString().toStdString();
    const QDir tmp(place.path());
    const QString source = tmp.filePath(name + QStringLiteral(".csv"));
    QFile file(source);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(csv.toUtf8());
    file.close();

    OxbTesting::OutsidePeer office({"soffice",
                                    "-env:UserInstallation=file://" + tmp.filePath(QStringLiteral("profile")).toStdString(),
                                    "--headless", "--norestore",
                                    // comma, double quote, UTF-8, from line 1
                                    "--infilter=CSV:44,34,76,1", "--convert-to", "fods", "--outdir", tmp.path().toStdString(),
                                    source.toStdString()});
    const auto outcome = office.finishWithin(std::chrono::minutes(3));
    EXPECT_TRUE(outcome.succeeded()) << "LibreOffice: " << outcome.account();

    QFile converted(tmp.filePath(name + QStringLiteral(".fods")));
    EXPECT_TRUE(converted.open(QIODevice::ReadOnly)) << converted.fileName().toStdString();
    QXmlStreamReader xml(&converted);
    QList<QList<OfficeCell>> rows;
    bool inTable = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.qualifiedName() == u"table:table") inTable = true;
        if (xml.isEndElement() && xml.qualifiedName() == u"table:table") break;
        if (!inTable || !xml.isStartElement()) continue;
        if (xml.qualifiedName() == u"table:table-row") rows.append(QList<OfficeCell>());
        if (xml.qualifiedName() == u"table:table-cell" && !rows.isEmpty()) {
            OfficeCell cell;
            const auto attributes = xml.attributes();
            cell.formula = attributes.value(QStringLiteral("table:formula")).toString();
            cell.valueType = attributes.value(QStringLiteral("office:value-type")).toString();
            cell.value = attributes.value(QStringLiteral("office:value")).toString();
            QStringList paragraphs;
            while (!(xml.isEndElement() && xml.qualifiedName() == u"table:table-cell") && !xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.qualifiedName() == u"text:p") paragraphs << xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
            cell.text = paragraphs.join(u'\n');
            rows.last().append(cell);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return rows;
}

const QStringList formulaLike{
    "=1+1", "=HYPERLINK(\"http://example.com\",\"click\")", "+1+1", "@SUM(1)", "\t=1+2", "\r=3+4", "-5",
};

}  // namespace

TEST(SheetOffice, OpensGuardedCellsAsText)
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    const auto rows = openInOffice(SheetCSV::sheet({"one", "two", "three", "four", "five", "six", "seven"}, {formulaLike}), "guarded");
    ASSERT_EQ(rows.size(), 2);
    ASSERT_GE(rows[1].size(), formulaLike.size());
    for (qsizetype i = 0; i < formulaLike.size(); ++i) {
        const OfficeCell& cell = rows[1][i];
        EXPECT_TRUE(cell.formula.isEmpty()) << formulaLike[i].toStdString() << " became " << cell.formula.toStdString();
        if (formulaLike[i] == u"-5") {
            EXPECT_EQ(cell.valueType, "float");
            EXPECT_EQ(cell.value, "-5");
            continue;
        }
        EXPECT_EQ(cell.valueType, "string") << formulaLike[i].toStdString();
        // The text arrives whole, behind its apostrophe (control characters aside, which the office
        // program may turn into a line break or a space).
        EXPECT_TRUE(cell.text.startsWith(u'\'')) << cell.text.toStdString();
        EXPECT_TRUE(cell.text.endsWith(formulaLike[i].trimmed())) << cell.text.toStdString();
    }
}

TEST(SheetOffice, UnguardedCellsWouldRunAsFormulas)
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    QStringList raw;
    for (const QString& cell : formulaLike) {
        QString field = cell;
        field.replace(u'"', QStringLiteral("\"\""));
        raw << (cell.contains(u'"') || cell.contains(u',') || cell.contains(u'\r') ? u'"' + field + u'"' : field);
    }
    const auto rows = openInOffice(QStringLiteral("a,b,c,d,e,f,g\n") + raw.join(u','), "unguarded");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1][0].formula, "of:=1+1");
    EXPECT_TRUE(rows[1][1].formula.startsWith(u"of:=HYPERLINK")) << rows[1][1].formula.toStdString();
}

TEST(SheetOffice, OpensAWorkbookExportWithoutFormulas)
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    const VornSheet sheet{"Formulas", {"cell"}, {{"=1+1"}, {"+1+1"}, {"@SUM(1)"}, {"-5"}}, true, std::nullopt};
    SheetViewState sorted;
    sorted.sortColumn = 0;
    const SheetExport exported = makeSheetExport(sheet, sorted, SheetExport::Scope::view, QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
    const auto rows = openInOffice(exported.text, "workbook-export");
    ASSERT_EQ(rows.size(), 5);
    for (qsizetype r = 1; r < rows.size(); ++r) {
        ASSERT_FALSE(rows[r].isEmpty());
        EXPECT_TRUE(rows[r][0].formula.isEmpty()) << rows[r][0].formula.toStdString();
    }
}
