/*
 * Holds one day's recovery questionnaire, reads and writes it as range-checked XML attributes, and
 * computes the recovery score. The answers exist both as six named fields and as an array in field
 * order, and SetAnswers/Answers convert between the two. CopyRecoveries and ReplaceRecoveries move
 * records between the stored collection and the screen's working list. ReplaceRecoveries drops
 * empty entries and does not rewrite records whose values did not change.
 */
#include "energy/RecoveryStat.h"

#include "energy/BodyLogRecords.h"
#include "storage/DateTime.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {
constexpr double kMaxHours = 48;
constexpr double kScoreHours = 9.5;

// A missing attribute or a value outside 0 to 4 reads as -1, unanswered.
int readAnswer(const XMLNode& x, const char* key) {
    const qint32 v = ReadIntAttr(x, QLatin1String(key), -1);
    return v >= 0 && v <= 4 ? v : -1;
}
} // namespace

std::array<int, TRecoveryStat::kAnswerCount> TRecoveryStat::Answers() const {
    return {RSleep, RApetite, RPulse, REnergy, RPerformance, RDesire};
}

void TRecoveryStat::SetAnswers(const std::array<int, kAnswerCount>& a) {
    RSleep = a[0];
    RApetite = a[1];
    RPulse = a[2];
    REnergy = a[3];
    RPerformance = a[4];
    RDesire = a[5];
}

// A record is empty only when every value, the wake-up time included, is -1.
bool TRecoveryStat::Empty() const {
    if (HoursSlept != -1 || RColds != -1 || RWakeUpTime != -1)
        return false;
    for (int a : Answers())
        if (a != -1)
            return false;
    return true;
}

// RDate is left out because the stored copy keeps its day only as the record key.
bool TRecoveryStat::SameValues(const TRecoveryStat& o) const {
    return HoursSlept == o.HoursSlept && RColds == o.RColds && Answers() == o.Answers() &&
           RWakeUpTime == o.RWakeUpTime;
}

// The score is 5 minus the root mean square of penalty terms. Example: 8 hours gives (9.5-8)/1.5 =
// 1, no colds 0, answers of 1 each and a normal pulse (1, term 0) give squares summing to 6 over 8
// terms, so 5 - sqrt(0.75) ≈ 4.13.
double RecoveryScore(double hours, bool colds, const std::array<int, 6>& a) {
    // Checked before the clamp, which would otherwise turn -1 into 0 hours.
    if (hours == -1 || !std::isfinite(hours))
        return -1;
    for (int v : a)
        if (v == -1)
            return -1;
    const double h = std::clamp(hours, 0.0, kScoreHours);
    double sum = 0;
    int n = 0;
    auto add = [&](double c) {
        sum += c * c;
        ++n;
    };
    add((kScoreHours - h) / 1.5);
    add(colds ? 2 : 0);
    add(a[0]);
    add(a[1]);
    // With pulse index 0 the term count is 7 instead of 8, so the mean is taken over the terms
    // present.
    if (a[2] != 0) // "don't know" leaves the pulse out
        add(a[2] - 1);
    add(a[3]);
    add(a[4]);
    add(a[5]);
    return 5 - std::sqrt(sum / n);
}

double TRecoveryStat::GetRecScore() const {
    return RecoveryScore(HoursSlept, RColds == 2, Answers());
}

void TRecoveryStat::CopyFromXML(const XMLNode& x) {
    double h = -1;
    HoursSlept =
        ReadFiniteAttr(x, QStringLiteral("HSlept"), h) && h >= 0 && h <= kMaxHours ? h : -1;
    // Only 2 (colds ticked) is kept; any other value becomes -1.
    RColds = ReadIntAttr(x, QStringLiteral("RColds"), -1) == 2 ? 2 : -1;
    RSleep = readAnswer(x, "RSleep");
    RApetite = readAnswer(x, "RApetite");
    RPulse = readAnswer(x, "RPulse");
    REnergy = readAnswer(x, "REnergy");
    RPerformance = readAnswer(x, "RPerformance");
    RDesire = readAnswer(x, "RDesire");
    // An absent or blank attribute means the default 6:30; an unreadable or negative one means
    // unknown.
    if (x.GetAttrS(QStringLiteral("RWakeUpTime")).trimmed().isEmpty()) {
        RWakeUpTime = kDefaultWakeUp;
    } else {
        double w = -1;
        // A time that is no number of a day is unknown; a stored day number keeps its time.
        if (ReadFiniteAttr(x, QStringLiteral("RWakeUpTime"), w) && w >= 0)
            RWakeUpTime = DayFraction(w);
        else
            RWakeUpTime = -1;
    }
}

// The day is not written; it lives in the record key.
std::unique_ptr<XMLNode> TRecoveryStat::CopyToXML() {
    auto x = std::make_unique<XMLNode>(QStringLiteral("SRecovery"));
    x->AddAttrF(QStringLiteral("HSlept"), HoursSlept);
    x->AddAttrI(QStringLiteral("RColds"), RColds);
    x->AddAttrI(QStringLiteral("RSleep"), RSleep);
    x->AddAttrI(QStringLiteral("RApetite"), RApetite);
    x->AddAttrI(QStringLiteral("RPulse"), RPulse);
    x->AddAttrI(QStringLiteral("REnergy"), REnergy);
    x->AddAttrI(QStringLiteral("RPerformance"), RPerformance);
    x->AddAttrI(QStringLiteral("RDesire"), RDesire);
    x->AddAttrF(QStringLiteral("RWakeUpTime"), RWakeUpTime);
    return x;
}

const std::array<TRecoveryQuestion, TRecoveryStat::kAnswerCount>& RecoveryQuestions() {
    // Built once on first call. Each answer's position is its stored index, e.g. "don't know" is
    // pulse index 0, which RecoveryScore leaves out.
    static const std::array<TRecoveryQuestion, TRecoveryStat::kAnswerCount> questions = {{
        {QStringLiteral("   Sleep    "),
         {QStringLiteral("very deep"), QStringLiteral("normal"), QStringLiteral("restless"),
          QStringLiteral("bad with breaks"), QStringLiteral("not at all")}},
        {QStringLiteral("   Appetite   "),
         {QStringLiteral("very good"), QStringLiteral("good"), QStringLiteral("lost some appetite"),
          QStringLiteral("no appetite"), QStringLiteral("did not eat")}},
        {QStringLiteral("   Waking Pulse    "),
         {QStringLiteral("don't know"), QStringLiteral("normal range(+/- 3 beats)"),
          QStringLiteral("lower than usual"), QStringLiteral("higher than usual"),
          QStringLiteral("much higher than usual(+10 or more)")}},
        {QStringLiteral("   Energy   "),
         {QStringLiteral("higher than usual"), QStringLiteral("normal"),
          QStringLiteral("slightly tired"), QStringLiteral("tired"), QStringLiteral("very tired")}},
        {QStringLiteral("   Training/Mental Performance    "),
         {QStringLiteral("better than usual"), QStringLiteral("normal"),
          QStringLiteral("planned underperformance"),
          QStringLiteral("unexpected loss of performance"), QStringLiteral("disastrous")}},
        {QStringLiteral("   Desire to train    "),
         {QStringLiteral("desire more training"), QStringLiteral("normal"),
          QStringLiteral("not feel like training"), QStringLiteral("no desire to train"),
          QStringLiteral("no way")}},
    }};
    return questions;
}

TRecoveryList CopyRecoveries(QStringList* unreadable) {
    TRecoveryList list;
    ForEachReadableRecord(
        117, QStringLiteral("recovery scores"),
        [&list](TDBC& r) {
            // Values are copied field by field and RDate is taken from the record key.
            const TRecoveryStat* s = r.Data<TRecoveryStat>();
            TRecoveryStat c;
            c.HoursSlept = s->HoursSlept;
            c.RColds = s->RColds;
            c.SetAnswers(s->Answers());
            c.RWakeUpTime = s->RWakeUpTime;
            c.RDate = WholeDay(r.IDDate);
            list.push_back(c);
        },
        unreadable);
    return list;
}

void ReplaceRecoveries(const TRecoveryList& list) {
    std::set<int> days;
    std::map<int, const TRecoveryStat*> byDay;
    // Empty entries are not put in days and are never written below.
    for (const TRecoveryStat& s : list)
        if (!s.Empty()) {
            days.insert(WholeDay(s.RDate));
            byDay[WholeDay(s.RDate)] = &s;
        }
    // byDay.at throws for a day it lacks, so the callback relies on being given only records whose
    // day is in days; the days it returns are skipped when writing.
    const std::set<int> kept = DeleteReplacedRecords(117, days, [&byDay](TDBC& r) {
        return r.Data<TRecoveryStat>()->SameValues(*byDay.at(WholeDay(r.IDDate)));
    });
    for (const TRecoveryStat& s : list) {
        if (s.Empty() || kept.count(WholeDay(s.RDate)))
            continue;
        auto p = std::make_unique<TRecoveryStat>();
        p->HoursSlept = s.HoursSlept;
        p->RColds = s.RColds;
        p->SetAnswers(s.Answers());
        p->RWakeUpTime = s.RWakeUpTime;
        AddCollectionRecord(std::move(p), 117, WholeDay(s.RDate))->Save();
    }
    // One commit after all the Saves.
    UserDBFManager().CommitAll();
}

void FreeRecoveries(TRecoveryList& list) {
    list.clear();
    list.shrink_to_fit();
}
