// "Select MET": picks an activity of the dictionary for a workout's MET value.
#pragma once

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

struct TSelectedMET {
    double MET = 0;
    QString Name;
};

class TFSelectMET : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 105;

    explicit TFSelectMET(QWidget* parent = nullptr);
    // The selected activity (exactly one selected row), or none.
    std::optional<TSelectedMET> Selected() const;

private:
    void onFilter();
    void onSelection();

    QLineEdit* fFilter;
    QTreeWidget* fList;
    QLabel* fName;
    QLabel* fMET;
    QPushButton* fOK;
};

// Shows the picker; the MET value and name of the chosen activity, or none when cancelled.
std::optional<TSelectedMET> SelectMET(QWidget* parent = nullptr);
