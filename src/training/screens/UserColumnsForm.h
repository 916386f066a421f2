// "User Defined Columns Editor": the account's user-defined column definitions (at most 10).
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

class TFUDC : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 107;
    explicit TFUDC(QWidget* parent = nullptr);

private:
    void add();
    void edit();
    void remove();
    void save();
    void updateButtons();

    QListWidget* fList;
    QPushButton* fAdd;
    QPushButton* fEdit;
    QPushButton* fDelete;
};

// Shows the editor; true when the definitions were stored (OK). The caller then appends the new
// definitions to its column state.
bool EditUserColumns(QWidget* parent);
