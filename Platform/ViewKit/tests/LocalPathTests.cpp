// Paths as the file dialogs hand them back: any bytes a Linux name may hold come back exactly, and a
// person reads the bytes that are not UTF-8 as the replacement mark.
#include "Platform/ViewKit/LocalPath.h"

#include <gtest/gtest.h>

using namespace Platform::ViewKit;

TEST(LocalPath, AnyBytesComeBackAndWhatIsNotUtf8IsShownWithTheMark) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QString shown;
    };
    const Case cases[] = {
        {"plain", "/home/me/take.wav", QStringLiteral("/home/me/take.wav")},
        {"UTF-8 of two, three and four bytes", "/caf\xc3\xa9/\xe6\xbc\xa2/\xf0\x9f\x8e\xb8.wav",
         QStringLiteral("/caf\u00e9/\u6f22/\U0001F3B8.wav")},
        {"bytes of no sequence", "bad\xff\xfe.wav", QStringLiteral("bad\uFFFD\uFFFD.wav")},
        {"a sequence cut short at the end", "take\xe6\xbc", QStringLiteral("take\uFFFD\uFFFD")},
        {"an overlong slash", "a\xc0\xaf" "b", QStringLiteral("a\uFFFD\uFFFDb")},
        {"a surrogate written as UTF-8", "\xed\xa0\x80", QStringLiteral("\uFFFD\uFFFD\uFFFD")},
        {"past U+10FFFF", "\xf4\x90\x80\x80", QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD")},
        {"Latin-1", "Ma\xf1" "ana.aif", QStringLiteral("Ma\uFFFDana.aif")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = LocalPath::fromBytes(c.bytes);
        EXPECT_EQ(LocalPath::bytes(path), c.bytes);
        EXPECT_EQ(LocalPath::shown(path).toStdString(), c.shown.toStdString());
    }
}
