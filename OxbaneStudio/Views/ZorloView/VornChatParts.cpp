#include "OxbaneStudio/Views/ZorloView/VornChatParts.h"

#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Views/ZorloView/VornChatWidgets.h"

#include "VornDocKit/Renderer/VornDocViewModel.h"
#include "VornDocKit/VornDocTypography.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace OxbaneStudio {

namespace {

VornChatParts& installed()
{
    static VornChatParts parts = VornChatParts::standard();
    return parts;
}

// A one-line composer: the chat's draft, sent with Return.
QWidget* lineComposer(VornChatStore& store, std::shared_ptr<VornChat> chat, QWidget* parent)
{
    auto* frame = new QWidget(parent);
    frame->setObjectName(QStringLiteral("panel.vorny.composer"));
    auto* row = new QVBoxLayout(frame);
    row->setContentsMargins(12, 6, 12, 12);
    auto* field = new QLineEdit(frame);
    field->setObjectName(QStringLiteral("panel.vorny.composer.field"));
    field->setPlaceholderText(QStringLiteral("Ask Zorlo"));
    field->setText(chat->draft());
    row->addWidget(field);
    frame->setFocusProxy(field);
    QObject::connect(field, &QLineEdit::textEdited, frame, [chat](const QString& text) { chat->setDraft(text); });
    QObject::connect(chat.get(), &VornChat::changed, field, [field, chat](VornChat::Field which) {
        if (which == VornChat::Field::draft && field->text() != chat->draft())
            field->setText(chat->draft());
    });
    QObject::connect(field, &QLineEdit::returnPressed, frame, [&store, chat] { store.send(chat); });
    return frame;
}

QWidget* headerPill(VornChatStore& store, QWidget* parent)
{
    auto* pill = new ChromeLabel(store.headerLabel(), VornDocKit::VornDocTypography::meta(), Chrome::text, parent);
    QObject::connect(&store, &VornChatStore::changed, pill, [pill, &store] { pill->setFullText(store.headerLabel()); });
    return pill;
}

} // namespace

const VornChatParts& VornChatParts::current() { return installed(); }

VornChatParts VornChatParts::install(VornChatParts parts)
{
    return std::exchange(installed(), std::move(parts));
}

VornChatParts VornChatParts::standard()
{
    VornChatParts parts;
    parts.composer = lineComposer;
    parts.modelPill = headerPill;
    parts.modelMenuRows = [](VornChatStore& store, bool, std::function<void()>, QWidget* parent) -> QWidget* {
        return headerPill(store, parent);
    };
    parts.panel = [](VornChatStore&, QWidget* parent) -> QWidget* {
        auto* panel = new QWidget(parent);
        panel->setObjectName(QStringLiteral("panel.vorny.root"));
        return panel;
    };
    parts.parser = [] { return std::make_shared<VornDocKit::DefaultVornDocParser>(); };
    return parts;
}

} // namespace OxbaneStudio
