// "Round Weights...": the minimal weight, the increment, their unit and which rows to round.
#pragma once

#include "training/RoundWeights.h"

#include <QDialog>

class QComboBox;

class TFRO : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 102;
    explicit TFRO(const TRoundParams& params, QWidget* parent = nullptr);
    TRoundParams Params() const { return fParams; }

private:
    void round();

    TRoundParams fParams;
    QComboBox* fMinWeight;
    QComboBox* fIncrement;
    QComboBox* fUnit;
    QComboBox* fRows;
};

// Shows the dialog with `params` (the caller passes DefaultRoundParams() the first time); true
// and the parameters when the user chose "Round".
bool EditRoundWeights(QWidget* parent, TRoundParams& params);
