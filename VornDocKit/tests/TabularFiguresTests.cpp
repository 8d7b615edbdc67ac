// Times and counts that documents write are drawn in the system font's digits of one width, each where
// its block draws it: a document is parsed and drawn as a host shows one, and the font every such text
// is painted in is read back.
#include "InterSystemFont.h"
#include "KitDocumentWindow.h"
#include "Platform/ViewKit/tests/PaintedTexts.h"

#include <gtest/gtest.h>

using namespace VornDocKit;

namespace {

class FiguresDocument : public KitDocumentWindow {
protected:
    FiguresDocument() : KitDocumentWindow(480, 400) {}
};

TEST_F(FiguresDocument, TimesAndCountsAreWrittenInDigitsOfOneWidth)
{
    const InterSystemFont inter;
    const struct {
        const char* place;
        const char* markup;
        const char* figures;
    } cases[] = {
        {"the timeline's when column", "::timeline[title=\"Milestones\"]\n- 2026-01: Beta launch\n- 18:30 — Deploy Build #38\n::\n", "18:30"},
        {"the timeline's when column, a date", "::timeline[title=\"Milestones\"]\n- 2026-01: Beta launch\n::\n", "2026-01"},
        {"the output card's time", "::output[for=analysis timestamp=\"2026-02-10T12:00:00Z\" exit=0 format=text]\nMean: 12\n::\n",
         "2026-02-10T12:00:00Z"},
        {"the turn's time", "::turn[participant=vexil time=2026-02-10T04:01Z role=ai]\nReading.\n::\n", "2026-02-10T04:01Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        drawDocument(QString::fromUtf8(c.markup));
        const auto font = Platform::ViewKit::Testing::paintedFont(*window, QString::fromUtf8(c.figures));
        ASSERT_TRUE(font);
        EXPECT_TRUE(Platform::ViewKit::Testing::figuresOfOneWidth(*font, QStringLiteral("Inter")));
    }
    drawDocument(QString::fromUtf8(cases[0].markup));
    grabOnSchemeGround(*window, "vorndockit-tabular-figures", "timeline-when");
    drawDocument(QString::fromUtf8(cases[2].markup));
    grabOnSchemeGround(*window, "vorndockit-tabular-figures", "output-time");
}

}  // namespace
