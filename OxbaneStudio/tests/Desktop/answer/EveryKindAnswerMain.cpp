// Writes the block-rich answer of at least `bytes` bytes to standard output, for the desktop tests' model
// server: every kind's sample over and over, then `paragraphs` paragraphs of prose when asked for (the
// samples take what the paragraphs leave of the size). The kit's catalogue reads the palette, which
// needs an application of its own, and a desktop test has only a core one.
#include "VornDocKit/tests/EveryKindAnswer.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2 && argc != 3) return 2;
    const double bytes = std::atof(argv[1]);
    const int paragraphs = argc == 3 ? std::atoi(argv[2]) : 0;
    const double round = double(everykind::answer(1).toUtf8().size());
    const double prose = double(everykind::answer(0, paragraphs).toUtf8().size());
    const QByteArray answer = everykind::answer(std::max(0.0, bytes - prose) / round, paragraphs).toUtf8();
    return std::fwrite(answer.data(), 1, size_t(answer.size()), stdout) == size_t(answer.size()) ? 0 : 1;
}
