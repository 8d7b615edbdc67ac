// Where a card stands for what the document's Markdown fallback writes, it says the same words: the
// same markup read by the parser's core and rendered by its fallback holds each card's word.
#include "VornDocKit/Blocks/Cicd/VornCicdStyle.h"
#include "VornDocKit/Blocks/Deploy/VornDeployStyle.h"
#include "VornDocKit/Blocks/EnvGroup/VornEnvGroupStyle.h"
#include "VornDocKit/Blocks/InfraDatabase/VornInfraDatabaseStyle.h"

#include <gtest/gtest.h>

#include <string>

namespace OxbaneBench {
// The parser core's Markdown fallback of a whole document (bench/VornDocKit/MarkdownFallback.cpp).
std::string parserMarkdownFallback(const std::string& markup);
}

using namespace VornDocKit;

namespace {

QString fallbackOf(const char* markup) { return QString::fromStdString(OxbaneBench::parserMarkdownFallback(markup)); }

TEST(FallbackWordsPeer, CardsSayWhatTheMarkdownFallbackWrites)
{
    const struct {
        const char* what;
        const char* markup;
        QString words;
    } cases[] = {
        {"a deploy without an environment", "::deploy[memory=512]\n::\n", QStringLiteral("Deploy: ") + VornDeployStyle::fallbackEnv()},
        {"deploy memory", "::deploy[env=prod memory=512]\n::\n", QStringLiteral("512 ") + VornDeployStyle::memoryUnit()},
        {"database volume", "::database[volume_gb=10]\n::\n", QStringLiteral("10 ") + VornInfraDatabaseStyle::volumeUnit()},
        {"an env block without a tier", "::env\nA = 1\n::\n", QStringLiteral("Env (") + VornEnvGroupStyle::fallbackTier() + u')'},
        {"a pipeline without a provider", "::cicd\n::\n", QStringLiteral("**") + VornCicdStyle::fallbackProvider() + QStringLiteral("**")},
    };
    for (const auto& c : cases) {
        const QString fallback = fallbackOf(c.markup);
        EXPECT_TRUE(fallback.contains(c.words)) << c.what << ": " << fallback.toStdString() << " lacks " << c.words.toStdString();
    }
}

} // namespace
