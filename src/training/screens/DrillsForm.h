// "Dictionary of Exercises": the active exercises, filtered, with New, Edit, Edit a Copy and
// Delete. The screen holds the exercise file open; every edit is stored at once and committed
// when the screen closes.
#pragma once

#include "training/DrillEditing.h"

#include <QDialog>

class QPushButton;
class TDrillFilterPanel;

class TFDrills : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = kDrillsHelpTopic;

    explicit TFDrills(QWidget* parent = nullptr);
    ~TFDrills() override;

    void done(int result) override;

private:
    void onNew();
    void onEdit();
    void onEditCopy();
    void onDelete();
    void onPick(int field);
    void enableCommands();
    TDrill* selected() const;
    void closeFile();

    TDrillFilterPanel* fPanel;
    QPushButton* fEdit;
    QPushButton* fEditCopy;
    QPushButton* fDelete;
    bool fFileOpened = false;
};
