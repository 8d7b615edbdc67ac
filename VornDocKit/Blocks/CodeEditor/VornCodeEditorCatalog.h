#pragma once
// The code editor's page in the component gallery: its entry, two sample programs, six examples, eight
// named states (the editor arm with and without its gutter, language and binding, the placard bound,
// unbound and under a gutter asked for over nothing), parameters, metrics and four knobs. Every list is
// built once, on first use.
#include "VornDocKit/Blocks/CodeEditor/VornCodeEditor.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"

namespace VornDocKit::VornBlockCatalog {

struct CodeEditorKnobProps {
    QString content;
    // The catalogue member the content is printed as.
    std::optional<QString> contentConstant;
    std::optional<QString> lang;
    std::optional<QString> source;
    bool lineNumbers = false;
    friend bool operator==(const CodeEditorKnobProps&, const CodeEditorKnobProps&) = default;
};

inline constexpr double codeEditorExampleWidth = 460;

// Three lines of Rust, and one statement, neither ending in a line feed.
QString codeEditorRustSource();
QString codeEditorSwiftSource();
const QStringList& codeEditorContentPicks();
const QStringList& codeEditorLangPicks();

const VornBlockEntry& codeEditor();
const QList<VornBlockExample>& codeEditorExamples();
const QList<VornBlockState>& codeEditorStates();
QList<VornBlockState::Value> codeEditorStateValues(const VornCodeEditorStyle& style);
const QList<VornBlockProp>& codeEditorProps();
const QList<VornBlockMetric>& codeEditorMetrics();
const VornBlockKnobs& codeEditorKnobs();
CodeEditorKnobProps codeEditorKnobProps(const VornBlockKnobValues& values);
QString codeEditorKnobCode(const VornBlockKnobValues& values);

} // namespace VornDocKit::VornBlockCatalog
