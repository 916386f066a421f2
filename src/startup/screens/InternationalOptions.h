// The screen "Localization options": the five settings, applied to the live settings and saved
// to the account's CI.DAT on OK.
#pragma once

#include "base/ConfData.h"

#include <QDialog>

class QComboBox;
class QRadioButton;

class TFInternationalOptions : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 75;

    // configFilePath: the account's CI.DAT (empty: the choices are applied but not saved).
    explicit TFInternationalOptions(const QString& configFilePath, QWidget* parent = nullptr);

    // The choices as the controls show them.
    TLocalizationChoice Choice() const;

private:
    void onOK();

    QString fConfigFilePath;
    QRadioButton* fCalories;
    QRadioButton* fKilojoules;
    QRadioButton* fImperial;
    QRadioButton* fMetric;
    QRadioButton* f12Hour;
    QRadioButton* f24Hour;
    QRadioButton* fPoint;
    QRadioButton* fComma;
    QComboBox* fFirstDay;
};
