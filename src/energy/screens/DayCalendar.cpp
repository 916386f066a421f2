/*
 * Draws the month calendar with per-day marks: each cell is first painted by the standard
 * calendar, then gets coloured phase flags along its top edge, up to four small icons along its
 * bottom edge, and a red frame when it is today. MarksOf computes a day's marks on first use and
 * caches them in fMarks, keyed by Julian day. The cache is emptied when the shown month changes
 * and by Redraw, so a page's marks are recomputed only after one of those.
 */
#include "energy/screens/DayCalendar.h"

#include "storage/DateTime.h"

#include <QPainter>
#include <QTextCharFormat>

TDayCalendar::TDayCalendar(QWidget* parent) : QCalendarWidget(parent) {
    setObjectName(QStringLiteral("dayCalendar"));
    // The C locale keeps day and month names the same whatever the system settings are.
    setLocale(QLocale::c());
    setGridVisible(true);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setSelectedDate(DaysToDate(Clock::Today()));
    setMinimumSize(300, 240);
    // Emptying the cache on a page change keeps marks from piling up across months; the new page's
    // cells fill it again as they are painted.
    connect(this, &QCalendarWidget::currentPageChanged, this, [this] { fMarks.clear(); });
}

double TDayCalendar::SelectedDay() const {
    return DateToDays(selectedDate());
}

void TDayCalendar::Redraw() {
    // The cache must be cleared before updateCells, because the repaint goes through paintCell,
    // which would otherwise reuse the old marks.
    fMarks.clear();
    updateCells();
}

const TDayMarks& TDayCalendar::MarksOf(const QDate& date) const {
    // MarksOf is const but inserts into the mutable cache: the first lookup of a date computes
    // DayMarks from its day number, and later paints of that date reuse the result.
    auto it = fMarks.find(date.toJulianDay());
    if (it == fMarks.end())
        it = fMarks.insert(date.toJulianDay(), DayMarks(DateToDays(date)));
    return *it;
}

void PaintDayIcon(QPainter& p, const QRect& r, int icon) {
    // save and restore keep the pen, brush and antialiasing from leaking into the rest of the cell
    // painting. Any icon number other than 0 to 2 draws the green disc.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    switch (icon) {
    case 0: // weigh-in: a scale
        p.setPen(QPen(QColor(0x20, 0x50, 0xa0), 1.2));
        p.setBrush(QColor(0xd8, 0xe4, 0xf8));
        p.drawRoundedRect(r.adjusted(1, 2, -1, -1), 2, 2);
        p.drawLine(r.center().x(), r.top() + 4, r.center().x() + 2, r.top() + 6);
        break;
    case 1: // measurements: a tape
        p.setPen(QPen(QColor(0xa0, 0x60, 0x10), 1.2));
        p.setBrush(QColor(0xf8, 0xe0, 0xa0));
        p.drawEllipse(r.adjusted(1, 1, -1, -1));
        break;
    case 2: // workout: a dumbbell
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.6));
        p.drawLine(r.left() + 2, r.center().y(), r.right() - 2, r.center().y());
        p.fillRect(QRect(r.left() + 1, r.top() + 2, 3, r.height() - 4), QColor(0x30, 0x30, 0x30));
        p.fillRect(QRect(r.right() - 3, r.top() + 2, 3, r.height() - 4), QColor(0x30, 0x30, 0x30));
        break;
    default: // activity: a green disc
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x20, 0x90, 0x30));
        p.drawEllipse(r.adjusted(2, 2, -2, -2));
        break;
    }
    p.restore();
}

void TDayCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const {
    QCalendarWidget::paintCell(painter, rect, date);
    const TDayMarks& marks = MarksOf(date);
    painter->save();
    // Phase flags along the top edge, one after another.
    int x = rect.left() + 2;
    for (quint32 c : marks.PhaseColours) {
        // Red is taken from the lowest byte, green from the next and blue from the third, so
        // 0x0000FF gives pure red. Each flag is 5 px wide with a 1 px gap.
        const QColor colour(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
        painter->fillRect(QRect(x, rect.top() + 2, 5, 4), colour);
        x += 6;
    }
    // Icons along the bottom edge.
    const int side = std::max(6, std::min(10, rect.height() / 3));
    // The icon side is a third of the cell height, clamped to 6 to 10 px: a 24 px cell gives 8 and
    // a 45 px cell gives 10.
    int ix = rect.left() + 2;
    for (int i = 0; i < 4; ++i) {
        // The index into Icons is also the icon kind. Skipped icons take no space, so the icons
        // that are shown pack to the left.
        if (!marks.Icons[static_cast<size_t>(i)])
            continue;
        PaintDayIcon(*painter, QRect(ix, rect.bottom() - side - 1, side, side), i);
        ix += side + 1;
    }
    // Today is framed whether or not it is selected, so it stays visible while another day is
    // picked.
    if (date == DaysToDate(Clock::Today())) {
        painter->setPen(QPen(QColor(0xc0, 0x20, 0x20), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect.adjusted(1, 1, -2, -2));
    }
    painter->restore();
}
