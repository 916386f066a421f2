// "Import/Export ...": local items of six kinds on the left, the open package's items on the
// right. The decisions live in TImportExport; this class shows its rows and wires the buttons.
#pragma once

#include "exchange/ImportExport.h"

#include <QDialog>

class QAction;
class QLineEdit;
class QPushButton;
class QTabBar;
class QTreeWidget;

class TIEForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 31;

    explicit TIEForm(QWidget* parent = nullptr);
    ~TIEForm() override;

    TImportExport& Logic() { return fLogic; }

private:
    void fillLeft();
    void fillRight();
    void updateButtons();
    std::vector<int> selectedRows(const QTreeWidget* list) const;

    TImportExport fLogic;
    QTabBar* fLeftTabs;
    QLineEdit* fLeftFilter;
    QTreeWidget* fLeftList;
    QPushButton* fSelectAll;
    QPushButton* fUnselectAll;
    QPushButton* fExport;
    QAction* fOpenAction;
    QAction* fPasswordAction;
    QTabBar* fRightTabs;
    QLineEdit* fRightFilter;
    QTreeWidget* fRightList;
    QPushButton* fImportAll;
    QPushButton* fImportSelected;
    QPushButton* fDelete;
    QPushButton* fOK;
};
