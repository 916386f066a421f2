// The daily recovery questionnaire (collection 117), its score, and the working list the
// recovery screen edits.
#pragma once

#include "storage/PData.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class TRecoveryStat : public TDBD {
public:
    static constexpr int kAnswerCount = 6;
    // 6:30, the wake-up time of a record that stores none.
    static constexpr double kDefaultWakeUp = 6.5 / 24;

    void CopyFromXML(const XMLNode& x) override;
    std::unique_ptr<XMLNode> CopyToXML() override;

    bool Empty() const;
    // The recovery score, or -1 when the hours or an answer are missing.
    double GetRecScore() const;
    // RSleep, RApetite, RPulse, REnergy, RPerformance, RDesire.
    std::array<int, kAnswerCount> Answers() const;
    void SetAnswers(const std::array<int, kAnswerCount>& answers);
    bool SameValues(const TRecoveryStat& o) const;

    // The day (working copy only).
    double RDate = 0;
    double HoursSlept = -1;
    // 2 with the colds box ticked, otherwise -1.
    int RColds = -1;
    // Answer indexes 0 to 4; -1 unanswered.
    int RSleep = -1, RApetite = -1, RPulse = -1, REnergy = -1, RPerformance = -1, RDesire = -1;
    // Time of day; -1 unknown.
    double RWakeUpTime = -1;
};

// The score of the answers: -1 when hours is -1 or an answer is -1.
double RecoveryScore(double hours, bool colds, const std::array<int, 6>& answers);

// The questions and their answers, in field order.
struct TRecoveryQuestion {
    QString Caption;
    QStringList Answers;
};
const std::array<TRecoveryQuestion, TRecoveryStat::kAnswerCount>& RecoveryQuestions();

using TRecoveryList = std::vector<TRecoveryStat>;

// A working list of every readable stored record (the day in RDate); each unreadable record adds
// one line to unreadable.
TRecoveryList CopyRecoveries(QStringList* unreadable = nullptr);
// Replaces the stored records by the non-empty entries and commits the record files; records
// that did not change are not rewritten. An unreadable stored record is kept unless an entry of
// its day replaces it.
void ReplaceRecoveries(const TRecoveryList& list);
void FreeRecoveries(TRecoveryList& list);
