#pragma once
// The song's key as a menu: "—" (no key) and, for a key from an older file that is none of the 24
// names, that key; then the 12 major and the 12 minor keys. The face shows the key, or "—".
#include "OxbaneStudio/Views/Controls/StudioMenu.h"

namespace OxbaneStudio {

class KeyMenu : public StudioMenu {
    Q_OBJECT
public:
    static constexpr double faceWidth = 104;
    explicit KeyMenu(QWidget* parent = nullptr);
    QString key() const { return key_; }
    void setKey(const QString& key);
    // True for "" and the 24 names of the song model's lists.
    static bool isListed(const QString& key);

signals:
    // The user chose this key (the empty text for "—").
    void keyChosen(const QString& key);

private:
    QString key_;
};

}  // namespace OxbaneStudio
