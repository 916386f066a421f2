// "View/Change Personal Information" (TFPI): name, birth date, height and password.
#pragma once

#include "energy/PersonalInfo.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class THeightFields;

class TFPI : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 74;
    explicit TFPI(QWidget* parent = nullptr);

Q_SIGNALS:
    // The new values are stored and the estimation replayed: the dashboard is to be recomputed.
    void PersonalInfoChanged();

private:
    TPersonalInfoInput input() const;
    void onNameLeft();
    void onOK();
    void focusOn(TPIField field);

    QLineEdit* fName;
    QComboBox* fDay;
    QComboBox* fMonth;
    QSpinBox* fYear;
    THeightFields* fHeight;
    QCheckBox* fChangePassword;
    QLineEdit* fCurrent;
    QLineEdit* fNew;
    QLineEdit* fConfirm;
};
