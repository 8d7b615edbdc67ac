/*
 * Edits travel from the editor through the view model to a list of block views. The constructor
 * lays out the widgets and connects the signals, the first show parses the seed, and later edits
 * ask the model for a delayed parse. Each change the model reports leads to modelChanged, which
 * redraws the busy bar, placeholder, blocks and error line from the model's state, so no other
 * method has to keep them in step. Resetting writes the seed back into the editor and so takes the
 * same route as typing.
 */
#include "VornDocKit/Catalog/VornBlockSourcePreview.h"

#include "VornDocKit/Blocks/KitBlockViews.h"
#include "VornDocKit/MacChrome.h"
#include "VornDocKit/Primitives/VornDocGround.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocTopColumn.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocTypography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace VornDocKit {

using Platform::ViewKit::Shape;

namespace {

QLabel* previewLabel(const QString& text, double size, QFont::Weight weight, Ink ink)
{
    auto* label = new QLabel(text);
    label->setFont(VornDocFonts::systemFont(size, weight));
    label->setTextFormat(Qt::PlainText);
    setInk(label, ink);
    return label;
}

} // namespace

// The parser is tested before it is moved from, and the default one is built just when none was
// handed in. Nothing is parsed here: the closing modelChanged call draws the model as it stands,
// and the seed waits for the first show.
VornBlockSourcePreview::VornBlockSourcePreview(QString seed, std::optional<QString> identifier, QWidget* parent,
                                               std::shared_ptr<VornDocParsing> parser, const BlockRegistry* registry)
    : QWidget(parent),
      seed_(std::move(seed)),
      identifier_(std::move(identifier)),
      model_(std::make_unique<VornDocViewModel>(parser ? std::move(parser) : std::make_shared<DefaultVornDocParser>()))
{
    // Without a registry the kit's own views are registered before the shared registry is taken. A
    // registry passed in is used as it is.
    if (!registry) {
        registerKitBlockViews();
        registry = &BlockRegistry::shared();
    }
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* editorGround = new VornDocGround(Shape::rounded(8), VornDocGround::style(vornField));
    editorGround->setStroke(VornDocGround::color(VornTheme::MacChrome::border), 1);
    auto* editorInset = new QVBoxLayout(editorGround);
    editorInset->setContentsMargins(8, 8, 8, 8);
    // The seed goes in before textChanged is connected, so filling the editor neither schedules a
    // parse nor shows the reset button.
    editor_ = new QPlainTextEdit(seed_);
    editor_->setObjectName(partIdentifier(QStringLiteral("source")));
    editor_->setFont(VornDocTypography::monospaced(VornDocFonts::systemFont(12.5)));
    editor_->setFrameShape(QFrame::NoFrame);
    // The viewport paints its own background apart from the frame, so both this and the style
    // sheet are needed for the rounded ground to show through.
    editor_->viewport()->setAutoFillBackground(false);
    editor_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    setInk(editor_, Ink::primary);
    editorInset->addWidget(editor_);
    editorGround->setFixedHeight(editorHeight);
    column->addWidget(editorGround);

    auto* status = new QHBoxLayout;
    status->setSpacing(8);
    status->addWidget(previewLabel(QStringLiteral("Rendered through the adapter"), 11, QFont::DemiBold, Ink::secondary));
    auto* busy = new QProgressBar;
    // An equal minimum and maximum of 0 puts QProgressBar in its indeterminate, moving state,
    // since a parse reports no percentage.
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(48, 8);
    busy_ = busy;
    busy_->hide();
    status->addWidget(busy_);
    status->addStretch(1);
    reset_ = new QPushButton(QStringLiteral("Reset"));
    reset_->setObjectName(partIdentifier(QStringLiteral("reset")));
    reset_->setFlat(true);
    reset_->setFont(VornDocFonts::systemFont(11, QFont::Medium));
    reset_->setCursor(Qt::PointingHandCursor);
    setInk(reset_, Ink::accent);
    reset_->hide();
    status->addWidget(reset_);
    column->addLayout(status);

    render_ = new VornDocGround(Shape::rounded(8), VornDocGround::style(vornGround));
    render_->setObjectName(partIdentifier(QStringLiteral("render")));
    renderLayout_ = new VornDocTopColumn(render_);
    renderLayout_->setContentsMargins(10, 10, 10, 10);
    renderLayout_->setSpacing(8);
    nothing_ = previewLabel(QStringLiteral("Nothing renders yet."), 12, QFont::Normal, Ink::tertiary);
    renderLayout_->addWidget(nothing_);
    blocks_ = std::make_unique<BlockChildList>(renderLayout_, BlockChildList::Level::kept, 1, *registry);
    column->addWidget(render_);

    error_ = previewLabel(QString(), 11, QFont::Normal, Ink::secondary);
    error_->setObjectName(partIdentifier(QStringLiteral("error")));
    error_->setWordWrap(true);
    error_->hide();
    column->addWidget(error_);

    connect(editor_, &QPlainTextEdit::textChanged, this, &VornBlockSourcePreview::sourceEdited);
    // setPlainText emits textChanged, so sourceEdited hides the button and schedules the parse. Qt
    // also clears the editor's undo history, so a reset can't be undone from the keyboard.
    connect(reset_, &QPushButton::clicked, this, [this] { editor_->setPlainText(seed_); });
    connect(model_.get(), &VornDocViewModel::changed, this, &VornBlockSourcePreview::modelChanged);
    followScheme(this);
    modelChanged();
}

// The child widgets and their layouts are deleted later, by the QWidget base destructor, so
// renderLayout_ still exists while the block list is torn down.
VornBlockSourcePreview::~VornBlockSourcePreview()
{
    // The block views go before the model whose blocks they were drawn from.
    blocks_.reset();
}

std::optional<QString> VornBlockSourcePreview::errorSentence(const std::optional<QString>& error)
{
    if (!error || error->isEmpty()) return std::nullopt;
    return QStringLiteral("The last good render stays while this does not parse: ") + *error;
}

QString VornBlockSourcePreview::source() const { return editor_->toPlainText(); }

// With the identifier "demo", "render" gives "demo.render" and "source" gives "demo.source".
// Without one they give "block.source.render" and "block.source". The part name is not checked.
QString VornBlockSourcePreview::partIdentifier(const QString& part) const
{
    if (identifier_) return *identifier_ + u'.' + part;
    // Without an identifier the editor is the base the other parts extend.
    return part == QStringLiteral("source") ? QStringLiteral("block.source") : QStringLiteral("block.source.") + part;
}

void VornBlockSourcePreview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the widget reappears. The flag keeps a later show from
    // replacing the render of edited text with the seed's.
    if (parsedSeed_) return;
    parsedSeed_ = true;
    model_->parse(seed_);
}

void VornBlockSourcePreview::sourceEdited()
{
    // The comparison is with the exact seed text, so typing back to it by hand hides the button
    // too.
    reset_->setVisible(source() != seed_);
    model_->scheduleParse(source());
}

void VornBlockSourcePreview::modelChanged()
{
    busy_->setVisible(model_->isParsing());
    // The environment is a local copy taken afresh on each change, with its theme replaced by the
    // model's, so the blocks follow the theme of the parsed document.
    VornDocEnvironment environment = VornDocEnvironment::of(this);
    environment.vornTheme = model_->theme();
    blocks_->sync(model_->blocks(), environment);
    // The placeholder depends on the blocks alone, so it can stand together with the error line
    // when a parse fails and there are no blocks to keep.
    nothing_->setVisible(model_->blocks().empty());
    const std::optional<QString> sentence = errorSentence(model_->parseError());
    error_->setText(sentence.value_or(QString()));
    error_->setVisible(sentence.has_value());
    applyScheme(this);
}

} // namespace VornDocKit
