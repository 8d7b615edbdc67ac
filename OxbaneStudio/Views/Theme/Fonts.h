#pragma once
// The studio's faces: Inter as the system font and JetBrains Mono as its monospaced design, both bundled
// in the app's resource and registered at start-up so that every machine (and every test) draws the same
// text. Sizes are in points, one point per device-independent pixel.
#include <QFont>

namespace OxbaneStudio::Fonts {

inline constexpr const char* systemFamily = "Inter";
inline constexpr const char* monoFamily = "JetBrains Mono";

// Registers the bundled faces once and makes Inter the application font; true when both families loaded.
bool registerBundled();
// Opens every face of the two families and of the document kit's, and the machine's sans-serif that
// Qt falls back on for marks they lack, on the calling thread, the GUI's, and keeps them open for the
// process: FreeType opens a face's file the first time a text of that weight and slant draws, and the
// faces the machine has installed of the same families stand beside the bundled ones (Qt draws a face
// from either). After `registerBundled`, before the main window shows.
void openFaces();
QFont system(qreal size, QFont::Weight weight = QFont::Normal);
QFont mono(qreal size, QFont::Weight weight = QFont::Normal);
// The system font whose digits all take one width, for counts, clocks and readouts that must not jitter
// as they change or must line up row under row.
QFont tabular(qreal size, QFont::Weight weight = QFont::Normal);

}  // namespace OxbaneStudio::Fonts
