// "How many calories does a person burn doing..?": the energy an activity burns, for an average
// person or for given physical attributes. Nothing is stored.
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QTreeWidget;
class TWeightEdit;
class THeightFields;

class TFCalBurn : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 61;

    explicit TFCalBurn(QWidget* parent = nullptr);

private:
    void recompute();
    void onPersonKind();
    void onFilter();
    void onActivityClicked();
    void checkHeight();

    QRadioButton* fAverage;
    QRadioButton* fSpecify;
    QWidget* fAttributes;
    TWeightEdit* fWeight;
    THeightFields* fHeight;
    QLineEdit* fAge;
    QComboBox* fSex;
    QComboBox* fBodyFat;
    QLineEdit* fFilter;
    QTreeWidget* fActivities;
    QLineEdit* fMET;
    QLineEdit* fDuration;
    QLineEdit* fBurned;
    QLineEdit* fExtra;
};
