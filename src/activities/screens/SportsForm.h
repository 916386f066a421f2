// "Physical Activities Dictionary": the shared activities with their MET values, searched,
// added, edited, copied and deleted. SAA.DAT is open while the screen is and committed when it
// closes.
#pragma once

#include <QDialog>

class QAction;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TSport;

class TFSports : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 81;

    explicit TFSports(QWidget* parent = nullptr);
    ~TFSports() override;

    // Commits SAA.DAT; a failed commit is reported and the list read again from the file.
    void done(int r) override;

    // The message shown when the dictionary cannot be written.
    static QString CommitFailedMessage(const QString& reason);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void refill();
    void updateCommands();
    void onSearchEdited();
    void onFind();
    void onShowAll();
    void onNew();
    void onEdit();
    void onEditCopy();
    void onDelete();
    TSport* selectedOne() const;
    void selectSport(const TSport* s);
    bool startTyping(QKeyEvent* e);
    void closeFile();

    double fRMR;
    // The text the list is narrowed to (the last Find).
    QString fNarrowedTo;
    bool fClosed = false;
    QTreeWidget* fList;
    QLineEdit* fSearch;
    QAction* fNewAction;
    QAction* fEditAction;
    QAction* fCopyAction;
    QAction* fDeleteAction;
    QAction* fShowAllAction;
    QPushButton* fEditButton;
    QPushButton* fCopyButton;
    QPushButton* fDeleteButton;
};
