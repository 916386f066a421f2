// The main screen's month calendar: each day cell carries the day's phase flags and icons, and
// today stays framed while another day is selected.
#pragma once

#include "energy/DayDashboard.h"

#include <QCalendarWidget>
#include <QHash>

class TDayCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    explicit TDayCalendar(QWidget* parent = nullptr);

    double SelectedDay() const;
    // Forgets the marks of the shown page and draws them again (after the logs change).
    void Redraw();
    // The marks a cell is drawn with (computed once per page).
    const TDayMarks& MarksOf(const QDate& date) const;

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;

private:
    mutable QHash<qint64, TDayMarks> fMarks;
};

// Draws icon n (0 weigh-in, 1 measurements, 2 workout, 3 activity) into a square.
void PaintDayIcon(QPainter& p, const QRect& square, int icon);
