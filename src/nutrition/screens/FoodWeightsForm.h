// The food weights library ("Default food weights"): edits the serving-unit dictionary that the
// food editor offers to copy units from.
#pragma once

#include "nutrition/UnitsGrid.h"

#include <QDialog>

class TUnitsTable;

class TFFoodWeights : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 33;
    explicit TFFoodWeights(QWidget* parent = nullptr);
    ~TFFoodWeights() override;

private:
    void onOK();

    TUnitsGrid fGrid{TUnitsGridKind::Library};
    TUnitsTable* fTable = nullptr;
};

// The text shown when a nutrition screen cannot open because foods.dat was not installed.
QString NoFoodDatabaseMessage();
