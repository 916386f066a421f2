// "Personal Records History": every valid record of the user, filtered by exercise, with New,
// Edit and Delete; the collections are committed when the screen closes.
#pragma once

#include "training/PRHistory.h"

#include <QDialog>
#include <vector>

class QLineEdit;
class QPushButton;
class QTreeWidget;

class TFPRs : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 85;

    explicit TFPRs(QWidget* parent = nullptr);

    void done(int result) override;

private:
    void fillList();
    void enableCommands();
    void onNew();
    void onEdit();
    void onDelete();
    // The selected row, or none.
    const TPRIndex* selectedRow() const;
    // Asks before the edited record replaces another record of its exercise, side and day.
    bool replaceConfirmed(const TDrillPR& edited, double day = -1, int index = -1) const;

    QTreeWidget* fList;
    QLineEdit* fFilter;
    QPushButton* fEdit;
    QPushButton* fDelete;
    std::vector<TPRIndex> fRows;
};
