#pragma once
// The site footer: a rule, link sections under semibold headings, a row of social marks and the copyright
// line, the same at every size class. Links and marks take actions; the block's adapter decides what each
// href does. Repeated headings, labels and platform words are kept apart by position.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/Footer/VornFooterStyle.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace VornDocKit {

struct VornFooterLink {
    QString label;
    std::optional<QString> icon;
    std::function<void()> action = [] {};
};

struct VornFooterSectionModel {
    QString heading;
    QList<VornFooterLink> links;
};

struct VornSocialLink {
    QString platform;
    std::function<void()> action = [] {};
};

// One link of a section: an optional icon and the words, in the secondary ink, with no chrome.
class VornFooterLinkView final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    VornFooterLinkView(VornFooterLink link, QWidget* parent = nullptr);
    const VornFooterLink& link() const { return link_; }
    bool drawsIcon() const { return link_.icon && !link_.icon->isEmpty(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override { return link_.label; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    VornFooterLink link_;
    QFont font_;
};

// One social mark: the platform's symbol, read as the platform word.
class VornSocialMarkView final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    VornSocialMarkView(VornSocialLink link, QWidget* parent = nullptr);
    const VornSocialLink& link() const { return link_; }
    QString symbol() const { return VornFooterStyle::socialSymbol(link_.platform); }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override { return link_.platform; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    VornSocialLink link_;
};

class VornFooter : public QWidget {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> copyright;
        QList<VornFooterSectionModel> sections;
        QList<VornSocialLink> social;
    };

    explicit VornFooter(Props props = {}, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }
    VornFooterStyle style() const;

    QWidget* rule() const { return rule_; }
    QWidget* sectionsColumn() const { return sections_; }
    QWidget* socialRow() const { return socialRow_; }
    QWidget* copyrightLine() const { return copyright_; }
    QList<VornFooterLinkView*> linkViews() const;
    QList<VornSocialMarkView*> socialViews() const;

private:
    void rebuild();

    Props props_;
    QVBoxLayout* column_;
    QWidget* rule_ = nullptr;
    QWidget* sections_ = nullptr;
    QWidget* socialRow_ = nullptr;
    QWidget* copyright_ = nullptr;
};

} // namespace VornDocKit
