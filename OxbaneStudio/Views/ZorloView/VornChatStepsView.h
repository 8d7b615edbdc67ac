#pragma once
// A run of tool steps: each with its state mark, title and a detail revealed by a click, behind a
// one-line summary that folds them when the run started with more than two.
#include "OxbaneStudio/Model/Zorlo/VornChatEntry.h"

#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace OxbaneStudio {

class ChipButton;
class ChromeLabel;
class MarkSymbol;
class VornChatStore;

// Opens a reference: an address with a scheme as it stands, else the text as a path on the platform's
// web pages; both only through the link policy (web and mail addresses).
void openReference(const QString& text, const VornChatStore& store);

class VornChatStepRow : public QWidget {
    Q_OBJECT
public:
    VornChatStepRow(VornChatEntry entry, const VornChatStore& store, QWidget* parent = nullptr);
    void set(VornChatEntry entry);
    const VornChatEntry& entry() const { return entry_; }
    bool hasDetail() const;
    QString detail() const;
    bool disclosed() const { return disclosed_; }
    // The spoken label of the mark: "Running", "Done", "Failed" or nothing.
    QString markLabel() const;
    QWidget* header() const { return header_; }
    ChipButton* openButton() const { return open_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    VornChatEntry entry_;
    const VornChatStore& store_;
    bool disclosed_ = false;
    QWidget* header_;
    QWidget* spinner_;
    MarkSymbol* mark_;
    ChromeLabel* title_;
    ChipButton* open_;
    ChromeLabel* detail_;
};

class VornChatStepsView : public QWidget {
    Q_OBJECT
public:
    VornChatStepsView(std::vector<VornChatEntry> entries, bool foldedByDefault, const VornChatStore& store, QWidget* parent = nullptr);
    void set(std::vector<VornChatEntry> entries, bool foldedByDefault);
    bool listShown() const { return !folded_ || unfolded_; }
    void toggle();
    QWidget* summary() const { return summary_; }
    QList<VornChatStepRow*> rows() const { return rows_; }
    // "running", "failed" or "done": what the summary's mark shows.
    QString summaryMark() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    std::vector<VornChatEntry> entries_;
    const VornChatStore& store_;
    bool folded_ = false;
    bool unfolded_ = false;
    QWidget* summary_;
    MarkSymbol* chevron_;
    QWidget* summarySpinner_;
    MarkSymbol* summaryMark_;
    ChromeLabel* count_;
    QVBoxLayout* list_;
    QList<VornChatStepRow*> rows_;
};

} // namespace OxbaneStudio
