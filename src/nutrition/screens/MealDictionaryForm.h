// The meal dictionary editor ("Edit my default daily meals"): the account's meals of the day with
// their times, edited in a grid and stored when the user confirms.
#pragma once

#include "nutrition/MealDictionaryEdit.h"

#include <QDialog>

class QTableWidget;
class QTableWidgetItem;

class TFMealDictionary : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 34;
    // Edits a copy of the logged-in account's meal dictionary.
    explicit TFMealDictionary(QWidget* parent = nullptr);
    ~TFMealDictionary() override;

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class TMealTimeDelegate;
    void reload();
    void select(int row, int column);
    void onItemChanged(QTableWidgetItem* item);
    void onTimeEdited(int row, double timeOfDay);

    TMealDictionaryEdit fEdit;
    QTableWidget* fTable = nullptr;
    bool fLoading = false;
};
