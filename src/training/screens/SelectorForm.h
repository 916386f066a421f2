// "Selector": the pick list of one classification of the exercise dictionary. The user picks
// items into Result and may rename a user-defined classification and edit its items; OK stores
// the classification and hands Result to the caller.
#pragma once

#include "training/DrillEditing.h"

#include <QDialog>
#include <QList>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class TSelector : public QDialog {
    Q_OBJECT
public:
    explicit TSelector(TDClass& classification, QWidget* parent = nullptr);

    QString Result() const;
    // What leaving "Classification" does: an empty name is refused and keeps the focus.
    void CheckNameLeft();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onSelectionChanged();
    void onItemChanged(QListWidgetItem* item);
    void moveItems(int step);
    void onNew();
    void onEdit();
    void onDelete();
    void onOK();
    void enableCommands();
    QList<QListWidgetItem*> selectedInOrder() const;

    TDClass& fClass;
    QLineEdit* fName;
    QListWidget* fItems;
    QLineEdit* fResult;
    QPushButton* fUp;
    QPushButton* fDown;
    QPushButton* fEdit;
    QPushButton* fDelete;
    QPushButton* fCancel;
    // The items selected when Result was last brought up to date.
    QList<QListWidgetItem*> fSelected;
};

// Opens the selector on a classification; Result when it closes with OK, else empty.
QString RunSelector(TDClass& classification, QWidget* parent);
