/*
 * Points a test's chat store at the scripted server, builds chat rows and streamed answer bodies,
 * and finds widgets by object name. The row builders are free functions that return entries by
 * value and touch no store, so a test decides where each row goes. Only useTheModelServer changes
 * shared state, the screen's store.
 */
#include "ZorloViewSupport.h"

#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>

namespace ZorloTest {

void Screen::useTheModelServer()
{
    store->setDevices({{.id = "here", .name = "This computer", .baseURL = server.url().toString(), .isOnline = true, .isThisMachine = true,
                        .beatIsFresh = true}});
    store->hasRoster = true;
    store->setDeviceCatalogs({{"here", VornCatalogLoaded<std::vector<VornDeviceModel>>{{{"org/tiny-7b", {}, {}}}}}});
    // Both ids must match the device and catalog entered just above, so the selection comes last.
    store->select(VornModelChoice::Device{"here", "org/tiny-7b"});
}

VornChatEntry ask(QString text, QStringList files)
{
    VornChatEntry entry;
    entry.kind = VornChatEntry::Kind::user;
    entry.text = std::move(text);
    entry.attachmentNames = std::move(files);
    return entry;
}

VornChatEntry answer(QString text, std::optional<QString> speaker)
{
    VornChatEntry entry;
    entry.kind = VornChatEntry::Kind::assistant;
    entry.text = std::move(text);
    entry.title = std::move(speaker);
    return entry;
}

VornChatEntry step(QString title, std::optional<VornChatEntry::Outcome> outcome, QString output)
{
    VornChatEntry entry;
    entry.kind = VornChatEntry::Kind::tool;
    entry.role = VornChatEntry::Role::step;
    entry.title = std::move(title);
    entry.outcome = std::move(outcome);
    // A step without output gets no call record at all, rather than one with an empty output.
    if (!output.isEmpty())
        entry.call = VornDeviceToolStep{"c", "tool", "{}", std::move(output), true};
    return entry;
}

VornChatEntry tool(VornChatEntry::Role role, QString text, std::optional<QString> title)
{
    VornChatEntry entry;
    entry.kind = VornChatEntry::Kind::tool;
    entry.role = role;
    entry.text = std::move(text);
    entry.title = std::move(title);
    return entry;
}

QByteArray streamed(const QStringList& deltas)
{
    QByteArray body;
    for (const QString& delta : deltas) {
        // The JSON writer escapes quotes and line breaks in a delta, so each frame stays on one
        // line and the blank line after it marks its end.
        const QJsonObject frame{{"choices", QJsonArray{QJsonObject{{"delta", QJsonObject{{"content", delta}}}}}}};
        body += "data: " + QJsonDocument(frame).toJson(QJsonDocument::Compact) + "\n\n";
    }
    body += R"(data: {"choices":[{"delta":{},"finish_reason":"stop"}]})" "\n\n";
    body += "data: [DONE]\n\n";
    return body;
}

QList<QWidget*> named(QWidget& root, const QString& name)
{
    QList<QWidget*> found = root.findChildren<QWidget*>(name);
    // findChildren searches descendants only, so the root is checked separately and put first,
    // where one() picks it up.
    if (root.objectName() == name)
        found.prepend(&root);
    return found;
}

QWidget* one(QWidget& root, const QString& name)
{
    const auto found = named(root, name);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace ZorloTest
