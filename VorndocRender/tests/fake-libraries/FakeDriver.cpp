// Runs one binding operation against whatever libraries LD_LIBRARY_PATH finds (the fakes beside it)
// and prints its outcome on standard output: "result <text>", or the error's case and description.
#include "VorndocRender/Operations.h"
#include "VorndocRender/Runtime/BindingInternalError.h"
#include "VorndocRender/Runtime/VornDocError.h"
#include "VorndocRender/generated/NativeConverters.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>

using namespace VorndocRender;

namespace {

// Maps each enumerator to its own spelling for the printed outcome. The switch has no default, so
// a compiler that warns about unhandled enumerators can point at one added later; a value outside
// the list falls through to "?".
const char* caseName(BindingInternalError::Case c)
{
    using C = BindingInternalError::Case;
    switch (c) {
    case C::bufferOverflow: return "bufferOverflow";
    case C::incompleteData: return "incompleteData";
    case C::unexpectedOptionalTag: return "unexpectedOptionalTag";
    case C::unexpectedEnumCase: return "unexpectedEnumCase";
    case C::unexpectedNullPointer: return "unexpectedNullPointer";
    case C::unexpectedForeignCallStatusCode: return "unexpectedForeignCallStatusCode";
    case C::unexpectedForeignCallError: return "unexpectedForeignCallError";
    case C::unexpectedStaleHandle: return "unexpectedStaleHandle";
    case C::foreignPanic: return "foreignPanic";
    case C::negativeCount: return "negativeCount";
    case C::invalidUtf8: return "invalidUtf8";
    case C::nestingTooDeep: return "nestingTooDeep";
    }
    return "?";
}

// Reduces a block list to its size, so an empty document prints "0 blocks".
QString count(const std::vector<NativeBlock>& blocks) { return QString::number(blocks.size()) + " blocks"; }

} // namespace

int main(int argc, char** argv)
{
    // Each entry wraps one call with fixed arguments and turns its answer into a QString, so the
    // loop below can print them all alike. Building the table calls none of them.
    const std::map<std::string, std::function<QString()>> operations{
        {"parse", [] { return count(parseVorndoc("x")); }},
        {"doc", [] { return count(parseToNative("x").blocks); }},
        {"styled", [] { return count(parseToNativeStyled("x", std::nullopt, "#333", std::nullopt).blocks); }},
        {"edit", [] { return vorndocApplyEdit("x", "{}"); }},
        {"size", [] { return resolveSizeClass(800); }},
        {"tablet", [] { return QString::number(sizeClassTabletMin()); }},
        {"desktop", [] { return QString::number(sizeClassDesktopMin()); }},
        {"diagnostics", [] { return vorndocDiagnostics("x"); }},
        {"find", [] { return vorndocFindText("x", "y", std::nullopt); }},
        {"list", [] { return vorndocListBlocks("x"); }},
        {"version", [] { return vorndocRenderVersion(); }},
        // Needs no library: the hash of one fixed value, which differs from process to process.
        {"hash", [] { return QString::number(qHash(NativeBlock(block::Markdown{QStringLiteral("same")}))); }},
    };
    // Each argument is one operation, run in turn.
    for (int i = 1; i < argc; ++i) {
        const auto operation = operations.find(argv[i]);
        // Names are checked only when their turn comes, so operations before an unknown one have
        // already run and printed.
        if (operation == operations.end()) {
            std::fprintf(stderr, "unknown operation %s\n", argv[i]);
            return 2;
        }
        // The try sits inside the loop: a thrown binding error is printed as that operation's
        // outcome, the next argument still runs, and the exit status stays 0.
        try {
            // The operation runs while printf's arguments are evaluated, so one that throws leaves
            // no partial "result" line.
            std::printf("result %s\n", operation->second().toUtf8().constData());
        } catch (const VornDocError& e) {
            std::printf("VornDocError %s\n", e.errorDescription().toUtf8().constData());
        } catch (const BindingInternalError& e) {
            std::printf("BindingInternalError %s %s\n", caseName(e.kind()), e.errorDescription().toUtf8().constData());
        }
        // Standard output to a pipe or file is normally held back in a block; flushing here gets
        // this outcome out even if a later operation aborts the process.
        std::fflush(stdout);
    }
    return 0;
}
