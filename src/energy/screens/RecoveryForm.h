// "Track and evaluate my daily recovery status": the recovery questionnaire of a day with its
// live score, edited as a working copy that is stored only on OK.
#pragma once

#include "energy/RecoveryLog.h"

#include <QDialog>
#include <array>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QTimeEdit;

class TFRecovery : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 79;

    explicit TFRecovery(double startDay, QWidget* parent = nullptr);
    const TRecoveryLog& WorkingLog() const { return fLog; }
    // What the fields hold now.
    TRecoveryFields Fields() const;

private:
    void showEntry();
    void updateScore();
    void onDateChanged();

    TRecoveryLog fLog;
    QDateEdit* fDate;
    QLineEdit* fHours;
    QTimeEdit* fWakeUp;
    QCheckBox* fColds;
    std::array<QButtonGroup*, TRecoveryStat::kAnswerCount> fGroups{};
    QLineEdit* fScore;
    bool fFilling = false;
    bool fWakeUpChanged = false;
};
