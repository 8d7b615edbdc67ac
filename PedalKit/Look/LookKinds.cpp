/*
 * Supplies the fixed data behind the look enums: box sizes, JSON words and knob radii. The word
 * and radius tables are indexed by the enumerator's integer value, so their order must match the
 * enum declarations, and a new enumerator needs an entry at the same position. The words also
 * serve for reading, since fromWord compares a text with word() of each listed kind.
 */
#include "PedalKit/Look/LookKinds.h"

namespace PedalKit {

BoxSpec spec(PedalBox box) {
    switch (box) {
    case PedalBox::mini: return {2.0, 4.6, 3.1, 0.45, 0.2, 2, 0, false, 1.0};
    case PedalBox::small: return {3.3, 6.1, 3.4, 0.55, 0.22, 2, 0, false, 1.0};
    case PedalBox::wide: return {6.0, 4.75, 3.4, 0.55, 0.22, 2, 0, true, 1.12};
    case PedalBox::wedge: return {4.4, 5.3, 3.3, 0.34, 0.14, 0, 0.95, true, 1.08};
    case PedalBox::large: return {8.75, 7.0, 4.4, 0.28, 0.12, 0, 0.75, true, 1.34};
    }
    // Reached only by a value outside the enumerators; the recursion ends at once because small
    // has its own case.
    return spec(PedalBox::small);
}

bool bare(PedalFinish finish) { return finish == PedalFinish::steel || finish == PedalFinish::aluminium; }

QString word(PedalFamily family) {
    static const char* const words[] = {"fuzz",     "drive",  "delay", "reverb", "modulation",
                                        "dynamics", "filter", "pitch", "other"};
    return QString::fromLatin1(words[int(family)]);
}

QString word(PedalBox box) {
    static const char* const words[] = {"mini", "small", "wide", "wedge", "large"};
    return QString::fromLatin1(words[int(box)]);
}

QString word(PedalFinish finish) {
    static const char* const words[] = {"gloss", "matte", "hammered", "sparkle", "steel", "aluminium"};
    return QString::fromLatin1(words[int(finish)]);
}

QString word(KnobStyle style) {
    static const char* const words[] = {"skirted", "pointer", "fluted", "capped", "dial", "trim"};
    return QString::fromLatin1(words[int(style)]);
}

QString word(Artwork) { return QStringLiteral("kessyl"); }

QString word(PrintLevel level) {
    static const char* const words[] = {"picture", "depth", "lit"};
    return QString::fromLatin1(words[int(level)]);
}

} // namespace PedalKit

namespace PedalKit {
// For example dial, the fifth style, has index 4 and so radius 1.3.
double knobRadius(KnobStyle style) {
    static const double radii[] = {0.95, 0.7, 0.8, 0.84, 1.3, 0.44};
    return radii[int(style)];
}
} // namespace PedalKit
