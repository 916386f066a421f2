// The 3-site and 7-site skinfold calculators of body fat.
#pragma once

#include <QDialog>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

class TFSkinfold : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic3 = 65;
    static constexpr int kHelpTopic7 = 66;
    // The sevenSites flag chooses between the two calculators this header describes; kHelpTopic3
    // and kHelpTopic7 are the help topics for the 3-site and 7-site forms.
    TFSkinfold(bool sevenSites, QWidget* parent = nullptr);

private:
    void calculate();
    void relabel();

    bool fSeven;
    QLineEdit* fAge;
    QComboBox* fSex;
    std::vector<QLabel*> fSiteLabels;
    std::vector<QLineEdit*> fSites;
    QLineEdit* fResult;
};
