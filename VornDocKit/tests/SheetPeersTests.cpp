// The sheet's texts read by their peers: the parser across its C boundary agrees with the front-matter
// test on a spreadsheet saved either way, and Python's csv module reads our CSV and our tab-separated
// copies back into exactly the cells.
#include "SheetTestSupport.h"
#include "VornDocKit/Profiles/Workbook/SheetCSV.h"
#include "VornDocKit/Profiles/Workbook/SheetTSV.h"
#include "VornDocKit/Profiles/Workbook/VornDocFrontMatter.h"
#include "VorndocRender/Operations.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

using namespace VornDocKit;

namespace {

// Cells a CSV writer gets wrong when it forgets a rule: separators, quotes, every line end, tabs,
// edge spaces, ragged rows, and texts that spreadsheet programs run as formulas.
const QStringList hostileHeaders{"plain", "comma, inside", "quote \"q\"", "=formula"};
const SheetRows hostileRows{
    {"a", "b,c", "say \"hi\"", "lf\nline"},
    {"cr\rhere", "crlf\r\nhere", "tab\there", "  edge spaces  "},
    {"=1+1", "+1+1", "@SUM(1)", "-5"},
    {"=HYPERLINK(\"http://example.com\",\"x\")", "\t=1", "\r=2", "-2+3"},
    {"short"},
    {},
    {"", "", "", "", "extra"},
};

}  // namespace

TEST(SheetFrontMatterAndParser, AgreeOnASpreadsheetSavedWithEitherLineEnd)
{
    const QString lf = QStringLiteral("---\ntitle: Orders\ntype: spreadsheet\n---\n\n# Orders\n\n| Region | Total |\n|---|---|\n| north | 4 |\n");
    QString crlf = lf;
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    const QString untyped = QStringLiteral("---\ntitle: Orders\n---\n\n# Orders\n");
    const QString missingType = QStringLiteral("doc_type");
    // The parser says when it found no document type; a typed spreadsheet draws no such word.
    EXPECT_TRUE(VorndocRender::vorndocDiagnostics(untyped).contains(missingType)) << VorndocRender::vorndocDiagnostics(untyped).toStdString();
    for (const QString& source : {lf, crlf}) {
        const QString said = VorndocRender::vorndocDiagnostics(source);
        EXPECT_FALSE(said.contains(missingType)) << said.toStdString();
        EXPECT_TRUE(VornDocFrontMatter::isSpreadsheet(source));
        EXPECT_EQ(VornDocFrontMatter::docType(source), QStringLiteral("spreadsheet"));
    }
    // With a word the parser does not know, it names the type line; both line ends again.
    QString unknown = lf;
    unknown.replace(QStringLiteral("type: spreadsheet"), QStringLiteral("type: Spreadsheet"));
    QString unknownCrlf = unknown;
    unknownCrlf.replace(u'\n', QStringLiteral("\r\n"));
    EXPECT_EQ(VorndocRender::vorndocDiagnostics(unknown).contains(QStringLiteral("'spreadsheet'")),
              VorndocRender::vorndocDiagnostics(unknownCrlf).contains(QStringLiteral("'spreadsheet'")));
}

TEST(SheetPeers, PythonReadsOurCSVBackIntoTheCells)
{
    const SheetRows read = writeAndReadWithPython(SheetCSV::sheet(hostileHeaders, hostileRows), u',', QStringLiteral("peer-comma.csv"));
    SheetRows expected{hostileHeaders};
    for (const QStringList& row : hostileRows) expected << row;
    // Formula-like texts come back behind their apostrophe; "-5" stays a number.
    for (QStringList& row : expected)
        for (QString& cell : row)
            if (SheetCSV::startsFormula(cell)) cell.prepend(u'\'');
    EXPECT_EQ(expected[0][3], "'=formula");
    EXPECT_EQ(expected[4][3], "'-2+3");
    EXPECT_EQ(expected[4][0].left(2), "'=");
    EXPECT_EQ(expected[3][3], "-5");
    // Python reads the empty line as a row without cells, as we wrote it.
    EXPECT_EQ(read, expected);
}

TEST(SheetPeers, PythonReadsACopyBackIntoTheSelectedCells)
{
    const SheetTSV::Source source{hostileHeaders, hostileRows, 0};
    const SheetRect rect{-1, 1, 3, 3};
    const SheetTSV::Block block = SheetTSV::block(rect, source);
    EXPECT_EQ(block.rows, 4);
    SheetRows expected{hostileHeaders.mid(1, 3)};
    for (int r = 0; r <= 3; ++r) expected << hostileRows[r].mid(1, 3);
    EXPECT_EQ(writeAndReadWithPython(block.text, u'\t', QStringLiteral("peer-tab.txt")), expected);
}
