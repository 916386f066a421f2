// What the phases screen decides without widgets: the working list, its sorts, new and delete,
// the edits of a phase with the date checks and messages, and the grid rows.
#pragma once

#include "energy/PhasesStat.h"

#include <QString>
#include <QStringList>
#include <vector>

struct TPhaseRow {
    QString Name;
    QString Start;
    QString End;
    // "#rrggbb", or empty for none.
    QString Colour;
};

class TPhasesLog {
public:
    static QStringList NameSuggestions();

    explicit TPhasesLog(TPhaseList list = {}) : fList(std::move(list)) {}
    // Copies the stored phases and sorts them as "Sort up" does.
    void Open();
    const QStringList& Unreadable() const { return fUnreadable; }
    const TPhaseList& List() const { return fList; }
    std::vector<TPhaseRow> Rows() const;

    // "Sort up": latest start first; "Sort down": earliest first. Returns where the phase at
    // index `follow` went (-1 stays -1).
    int SortUp(int follow = -1);
    int SortDown(int follow = -1);

    // Appends "A New Phase" on the latest day up to today that no phase starts on, ending that
    // day, without colour or notes; returns its index.
    int New();

    void SetName(int index, const QString& name);
    void SetColor(int index, quint32 color);
    void SetNotes(int index, const QString& notes);
    // A refusal text, or empty when the phase took the date.
    QString SetStart(int index, double day);
    QString SetEnd(int index, double day);

    static QString DeleteQuestion(const QString& name);
    void Delete(int index);
    void Save();

private:
    int sortBy(bool latestFirst, int follow);
    bool startTaken(int day, int except) const;

    TPhaseList fList;
    QStringList fUnreadable;
};
