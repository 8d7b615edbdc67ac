#include "OxbaneStudio/Views/Shell/KeyMenu.h"

#include "RuruvavOzed/Song/Song.h"

#include <QActionGroup>
#include <QMenu>

namespace OxbaneStudio {

namespace {
const QString noKey = QStringLiteral("\u2014");

QString keyName(std::string_view name) { return QString::fromUtf8(name.data(), qsizetype(name.size())); }
}  // namespace

KeyMenu::KeyMenu(QWidget* parent) : StudioMenu(noKey, faceWidth, parent) {
    setObjectName(QStringLiteral("KeyMenu"));
    // "Key, A minor": the face shows only the key.
    setAccessibleLabel(QStringLiteral("Key"));
    setContent([this](QMenu& menu) {
        auto* group = new QActionGroup(&menu);
        group->setExclusive(true);
        const auto add = [&](const QString& title, const QString& value) {
            QAction* action = menu.addAction(title);
            action->setCheckable(true);
            action->setChecked(value == key_);
            group->addAction(action);
            connect(action, &QAction::triggered, this, [this, value] {
                setKey(value);
                emit keyChosen(value);
            });
        };
        add(noKey, QString());
        if (!isListed(key_)) add(key_, key_);
        menu.addSection(QStringLiteral("Major"));
        for (const std::string_view name : RuruvavOzed::Song::majorKeys) add(keyName(name), keyName(name));
        menu.addSection(QStringLiteral("Minor"));
        for (const std::string_view name : RuruvavOzed::Song::minorKeys) add(keyName(name), keyName(name));
    });
}

bool KeyMenu::isListed(const QString& key) {
    if (key.isEmpty()) return true;
    for (const auto* list : {&RuruvavOzed::Song::majorKeys, &RuruvavOzed::Song::minorKeys})
        for (const std::string_view name : *list)
            if (keyName(name) == key) return true;
    return false;
}

void KeyMenu::setKey(const QString& key) {
    key_ = key;
    setValue(key.isEmpty() ? noKey : key);
}

}  // namespace OxbaneStudio
