// The small dialogs the food log opens: "New meal", the options of a menu or log, "Open a saved
// menu..." and "Open food log...".
#pragma once

#include "nutrition/FoodData.h"

#include <QDialog>

class QCalendarWidget;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TEnergyPie;
class TTimeOfDay;

class TFNewMeal : public QDialog {
    Q_OBJECT
public:
    explicit TFNewMeal(QWidget* parent = nullptr);
    QString MealName() const;
    double MealTime() const;
    void accept() override;

private:
    QLineEdit* fName;
    TTimeOfDay* fTime;
};

class TFMenuOptions : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 40;
    explicit TFMenuOptions(TDaysMeals& day, QWidget* parent = nullptr);
    void accept() override;

private:
    TDaysMeals& fDay;
    QLineEdit* fName;
    QPlainTextEdit* fNotes;
};

class TFOpenMenu : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 39;
    explicit TFOpenMenu(QWidget* parent = nullptr);
    // The chosen position in the saved-menu list, -1 when none.
    int SelectedMenu() const;

private:
    QListWidget* fList;
    QPlainTextEdit* fNotes;
    QPushButton* fOpen;
};

class TFOpenLog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 38;
    explicit TFOpenLog(QWidget* parent = nullptr);
    // The chosen whole day.
    int SelectedDay() const;

private:
    QCalendarWidget* fCalendar;
};
