// Writes what the gallery's block index holds, for a reader outside the kit to set against the
// parser's block registry: the registry total the gallery states, then each entry's markup name, one a
// line, in catalogue order.
#include "VornDocKit/Catalog/VornBlockCatalog.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // Some entries keep fonts and pictures for their samples, which need the application's platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("total %d\n", VornDocKit::VornBlockCatalog::specBlockTotal);
    for (const VornDocKit::VornBlockEntry& entry : VornDocKit::VornBlockCatalog::all())
        std::printf("%s\n", entry.block.toUtf8().constData());
    return 0;
}
