// vorndoc_native_dump OUTDIR INPUT...
//
// Parses each markup file (every file of a folder given as INPUT) through libvorn-parse.so, or
// takes a file named *.bin as a document's bytes already, and writes beside each other in OUTDIR:
//   <name>.bin   the exact bytes of the parse_to_native result, before any reading;
//   <name>.json  the document as the bindings decoded it from those bytes.
// It also writes the decoded document back and fails when that differs from the library's bytes
// by even one. A file the library refuses (not UTF-8, say) is reported and skipped. The second
// reader (tools/native-reader/read_native.py --compare OUTDIR) then decodes every .bin itself.
#include "VorndocRender/Runtime/ForeignCall.h"
#include "VorndocRender/Runtime/VornDocError.h"
#include "VorndocRender/generated/NativeConverters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <vector>

using namespace VorndocRender;

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// 0 when the file went through, 1 when readers disagree or a write fails, 2 when refused.
int dump(const QString& input, const QDir& out)
{
    QFile f(input);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot read\n", qPrintable(input));
        return 1;
    }
    const QByteArray source = f.readAll();
    const QFileInfo info(input);
    QString name = info.dir().dirName() + QLatin1Char('-') + info.fileName();

    ForeignBuffer result{};
    try {
        const ForeignBuffer src =
            libraryBufferOf(reinterpret_cast<const std::uint8_t*>(source.constData()), std::size_t(source.size()));
        if (name.endsWith(QLatin1String(".bin"))) {
            // Bytes of a document already encoded: decode them as they are.
            name.chop(4);
            result = src;
        } else {
            result = makeForeignCall([&](ForeignCallStatus* st) { return vorn_parse_fn_parse_to_native(src, st); },
                                     [](ForeignBuffer b) { throw FfiConverterTypeVornDocError_lift(b); });
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: refused: %s\n", qPrintable(input), e.what());
        return 2;
    }
    const QByteArray raw(reinterpret_cast<const char*>(result.data), qsizetype(result.len));
    NativeDoc doc;
    try {
        doc = FfiConverterTypeNativeDoc_lift(result);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: the bindings cannot read the library's bytes: %s\n", qPrintable(input), e.what());
        return 1;
    }
    Writer again;
    write(again, doc);
    const QByteArray rewritten(reinterpret_cast<const char*>(again.bytes().data()), qsizetype(again.bytes().size()));
    int status = 0;
    if (rewritten != raw) {
        qsizetype at = 0;
        while (at < raw.size() && at < rewritten.size() && raw[at] == rewritten[at]) ++at;
        std::fprintf(stderr, "%s: written back, the document differs from the library's bytes at byte %lld\n",
                     qPrintable(input), static_cast<long long>(at));
        status = 1;
    }
    const QByteArray json = QJsonDocument(toJson(doc).toObject()).toJson(QJsonDocument::Indented);
    if (!writeFile(out.filePath(name + QStringLiteral(".bin")), raw) ||
        !writeFile(out.filePath(name + QStringLiteral(".json")), json)) {
        std::fprintf(stderr, "%s: cannot write into %s\n", qPrintable(input), qPrintable(out.path()));
        return 1;
    }
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: vorndoc_native_dump OUTDIR INPUT...\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    std::vector<QString> inputs;
    for (int i = 2; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(arg).isDir()) {
            for (const QFileInfo& e : QDir(arg).entryInfoList(QDir::Files, QDir::Name)) inputs.push_back(e.filePath());
        } else {
            inputs.push_back(arg);
        }
    }
    int failed = 0, refused = 0;
    for (const QString& input : inputs) {
        const int r = dump(input, out);
        failed += r == 1;
        refused += r == 2;
    }
    std::printf("%zu files: %zu decoded and written back alike, %d refused by the library, %d failed\n",
                inputs.size(), inputs.size() - std::size_t(failed + refused), refused, failed);
    return failed ? 1 : 0;
}
