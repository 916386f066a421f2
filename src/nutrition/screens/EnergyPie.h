// The small pie of a composition's energy sources that the log-food and options dialogs show.
#pragma once

#include "nutrition/FoodData.h"

#include <QChartView>

class TEnergyPie : public QChartView {
    Q_OBJECT
public:
    explicit TEnergyPie(QWidget* parent = nullptr);
    void SetComposition(const TDietComp& c);
    // The slices shown, label and value (tests).
    QStringList SliceLabels() const;
};
