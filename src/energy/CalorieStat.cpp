#include "energy/CalorieStat.h"

#include "energy/WeightStat.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"

#include <QDate>
#include <cmath>
#include <optional>

namespace {
constexpr qint32 kDefaultCalsPerKg = 7700;

// Attributes that every record carries are read leniently: a record written by a faulty or
// foreign writer still opens, with the missing intake as 0 and the missing model values as
// "not known yet", which the estimation replay then recomputes.
double attrOr(const XMLNode& x, const QString& key, double fallback) {
    const XMLAttr* a = x.FindAttr(key);
    return a && !a->Value.trimmed().isEmpty() ? ParseXMLFloat(a->Value) : fallback;
}
} // namespace

double TCalStat::Day() const {
    return Parent ? Parent->IDDate : 0;
}

void TCalStat::CopyFromXML(const XMLNode& x) {
    P = attrOr(x, QStringLiteral("P"), 0);
    F = attrOr(x, QStringLiteral("F"), 0);
    C = attrOr(x, QStringLiteral("C"), 0);
    A = attrOr(x, QStringLiteral("A"), 0);
    E = attrOr(x, QStringLiteral("E"), EnergyFromMacros(P, F, C, A));
    Fi = attrOr(x, QStringLiteral("Fi"), 0);
    AC = ToSingle(attrOr(x, QStringLiteral("AC"), 0));
    PW = attrOr(x, QStringLiteral("PW"), -1);
    const XMLAttr* ckg = x.FindAttr(QStringLiteral("CKG"));
    CalsPerKg = ckg ? x.GetAttrI(QStringLiteral("CKG")) : 0;
    if (CalsPerKg <= 0)
        CalsPerKg = kDefaultCalsPerKg;
    const XMLAttr* o = x.FindAttr(QStringLiteral("O"));
    EN = o ? NutrientsFromText(o->Value) : TNutrients{};
    SECE.clear();
    for (const auto& child : x.Children) {
        if (child->Name != QLatin1String("SECE"))
            continue;
        TSECERec r;
        r.secTime = attrOr(*child, QStringLiteral("Time"), 0);
        r.secName = child->GetAttrS(QStringLiteral("Name"));
        r.secMET = qMax(0.0f, ToSingle(attrOr(*child, QStringLiteral("MET"), 0)));
        r.secDUR = child->FindAttr(QStringLiteral("Dur"))
                       ? qMax(0, child->GetAttrI(QStringLiteral("Dur")))
                       : 0;
        r.secType =
            child->FindAttr(QStringLiteral("Type")) ? child->GetAttrI(QStringLiteral("Type")) : 0;
        SECE.push_back(r);
    }
}

std::unique_ptr<XMLNode> TCalStat::CopyToXML() {
    // A day whose coefficient is not set yet gets it here, when it lies in the estimation span.
    GetTDEE();
    // Nothing that is not a finite number is ever stored.
    for (double* v : {&E, &P, &F, &C, &A, &Fi})
        if (!std::isfinite(*v))
            *v = 0;
    for (double& v : EN)
        if (!std::isfinite(v))
            v = 0;
    if (!std::isfinite(PW))
        PW = -1;
    if (!std::isfinite(AC))
        AC = 0;
    auto x = std::make_unique<XMLNode>(QStringLiteral("SCal"));
    if (E != EnergyFromMacros(P, F, C, A))
        x->AddAttrF(QStringLiteral("E"), E);
    x->AddAttrF(QStringLiteral("P"), P);
    x->AddAttrF(QStringLiteral("F"), F);
    x->AddAttrF(QStringLiteral("C"), C);
    x->AddAttrF(QStringLiteral("A"), A);
    x->AddAttrF(QStringLiteral("Fi"), Fi);
    x->AddAttrF(QStringLiteral("AC"), AC);
    x->AddAttrF(QStringLiteral("PW"), PW);
    x->AddAttrI(QStringLiteral("CKG"), CalsPerKg);
    const QString o = NutrientsToText(EN);
    if (o != QLatin1String("0:0:0:0:0:0"))
        x->AddAttr(QStringLiteral("O"), o);
    for (const TSECERec& r : SECE) {
        XMLNode* s = x->AddNode(QStringLiteral("SECE"));
        s->AddAttrF(QStringLiteral("Time"), r.secTime);
        s->AddAttr(QStringLiteral("Name"), r.secName);
        s->AddAttrF(QStringLiteral("MET"), r.secMET);
        s->AddAttrI(QStringLiteral("Dur"), r.secDUR);
        s->AddAttrI(QStringLiteral("Type"), r.secType);
    }
    return x;
}

// ---------------------------------------------------------------------------------------------
// The expenditure model

namespace {
double gLoginWeight = -1;
bool gWeightChangeDetected = false;
bool gWeightChangeWarned = false;

constexpr double kTolerance = 0.001;
constexpr int kAnchorAgeDays = 20;

const TUser* user() {
    return CurrentUser();
}

int ageOn(double day) {
    return user() ? user()->AgeOn(day) : 0;
}

float defaultAC() {
    return user() ? DefaultActivityCoefficient(user()->USex, user()->UActivityLevel)
                  : DefaultActivityCoefficient(sexMale, 0);
}

// The weigh-ins, oldest first.
std::vector<std::unique_ptr<TDBC>>& weighIns() {
    return Collection(111);
}

TWeightStat* weighIn(TDBC& r) {
    r.Load();
    return r.Data<TWeightStat>();
}

TWeightStat* weighInOn(double day) {
    TDBC* r = FindCollectionRecord(111, day);
    return r ? weighIn(*r) : nullptr;
}

// The stored day record of a day (loaded), or none.
TCalStat* storedDay(double day) {
    TDBC* r = FindCollectionRecord(112, day);
    if (!r)
        return nullptr;
    r->Load();
    return r->Data<TCalStat>();
}

// The day record of a day, created when missing (loaded).
TCalStat* dayRecord(double day) {
    TDBC* r = GetCollectionRecord(112, day);
    r->Load();
    return r->Data<TCalStat>();
}

void save(TCalStat& s) {
    if (s.Parent)
        s.Parent->Save();
}

// The model values a day record held before the replay reached it.
struct StoredEstimate {
    float AC;
    double PW;
    qint32 CalsPerKg;

    bool differsFrom(const TCalStat& s) const {
        return std::fabs(AC - s.AC) > kTolerance || std::fabs(PW - s.PW) > kTolerance ||
               CalsPerKg != s.CalsPerKg;
    }
};

// Counting of one estimation window.
struct Window {
    double W0 = 0;
    int n = 0, m = 0;
    double In = 0, Out = 0, Ex = 0;

    void restart(TCalStat& s, double start) {
        W0 = start;
        n = m = 0;
        In = Out = Ex = 0;
        if (s.E != 0) {
            n = 1;
            In = s.E;
            Out = s.GetTDEE();
            Ex = s.GetSECE();
        } else {
            m = 1;
        }
    }
};
} // namespace

double EstimateRMR(int age, TSex sex, double bodyFat, double heightCm, double weightKg) {
    const double m = 9.99 * weightKg + 6.25 * heightCm - 4.92 * age + (sex == sexMale ? 5 : -161);
    if (bodyFat == -1)
        return m;
    return ((100 - bodyFat) * 21.6 * weightKg / 100 + 370 + m) / 2;
}

qint32 EstimateCalsPerKg(int age, TSex sex, double bodyFat, double heightCm, double weightKg) {
    double fm;
    if (bodyFat != -1) {
        fm = bodyFat * weightKg / 100;
    } else {
        const double m = EstimateRMR(age, sex, -1, heightCm, weightKg);
        fm = weightKg - (m - 370) / 21.6;
    }
    // A fat mass below nothing (the lean-mass formula can give one for very light, tall people)
    // counts as none, which keeps the lean share of a change within 0..1.
    if (!std::isfinite(fm) || fm < 0)
        fm = 0;
    const double p = 10.4 / (10.4 + fm);
    return static_cast<qint32>(std::trunc(((1 - p) * 3500 + p * 600) * 2.2));
}

float DefaultActivityCoefficient(TSex sex, int activityLevel) {
    static const float male[] = {1.395f, 1.602f, 1.89f};
    static const float female[] = {1.404f, 1.476f, 1.638f};
    const int level = activityLevel < 0 ? 0 : activityLevel > 2 ? 2 : activityLevel;
    return sex == sexFemale ? female[level] : male[level];
}

double TCalStat::GetRMR() {
    return rmrAt(PW);
}

double TCalStat::rmrAt(double pw) {
    if (pw == -1 || !user())
        return -1;
    const double day = Day();
    return EstimateRMR(ageOn(day), user()->USex, GetProjectedBodyFatAt(day, pw), user()->UHeight,
                       pw);
}

double TCalStat::GetPAL() {
    if (PW == -1 || AC == 0)
        return -1;
    if (AC < 1)
        return 0;
    return GetRMR() * (AC - 1);
}

double TCalStat::GetSECE() {
    return seceAt(PW);
}

double TCalStat::seceAt(double pw) {
    const double rmr = rmrAt(pw);
    const double r = rmr == -1 ? 1 : rmr / 1440;
    double sum = 0;
    for (const TSECERec& e : SECE)
        if (e.secMET > 1.2f)
            sum += (e.secMET - 1.2) * e.secDUR * r;
    return sum;
}

double TCalStat::GetTDEE() {
    return tdeeAt(PW);
}

double TCalStat::tdeeAt(double pw) {
    if (pw == -1 || !user())
        return -1;
    if (AC == 0) {
        if (!Parent || !IsInEstimationSpan(Day()))
            return -1;
        AC = GetCurrentAC();
        if (AC < 1)
            AC = defaultAC();
        save(*this);
    }
    const double r = rmrAt(pw);
    double tdee = r * AC + 0.1 * E;
    for (const TSECERec& e : SECE)
        if (e.secMET > 1.2f)
            tdee += (e.secMET - 1.2) * (r / 1440) * e.secDUR;
    return tdee;
}

double TCalStat::GetCalBalance() {
    return GetCalBalancePW(PW);
}

double TCalStat::GetTDEEPW(double simPW) {
    return tdeeAt(simPW);
}

double TCalStat::GetCalBalancePW(double simPW) {
    if (E == 0)
        return 0;
    const double tdee = tdeeAt(simPW);
    return tdee == -1 ? 0 : E - tdee;
}

double TCalStat::GetSECEPW(double simPW) {
    return seceAt(simPW);
}

namespace {
// The projected body fat of a day for the projected weight pw, or for the day's record's (created
// when missing) when pw is none.
double projectedBodyFat(double day, std::optional<double> pw) {
    if (!UserCollectionsOpen())
        return -1;
    const int i = LastCollectionIndexOnOrBefore(111, day);
    if (i < 0)
        return -1;
    auto& list = weighIns();
    if (i == static_cast<int>(list.size()) - 1 && WholeDay(day) > Clock::Today())
        return -1;
    const TWeightStat* w = weighIn(*list[i]);
    if (!w || w->BodyFatPerc == -1)
        return -1;
    const double projected = pw ? *pw : dayRecord(day)->PW;
    if (projected == -1)
        return -1;
    const double fm = w->BodyFatPerc * w->Weight / 100;
    const double lm = w->Weight - fm;
    const double d = projected - w->Weight;
    const double fm2 = fm + 0.67777777 * d;
    const double lm2 = lm + 0.333333 * d;
    if (!(fm2 + lm2 > 0))
        return -1;
    return 100 * fm2 / (fm2 + lm2);
}
} // namespace

double GetProjectedBodyFat(double day) {
    return projectedBodyFat(day, std::nullopt);
}

double GetProjectedBodyFatAt(double day, double pw) {
    return projectedBodyFat(day, pw);
}

double GetCurrentWeight() {
    auto& list = weighIns();
    if (list.empty())
        return -1;
    int i = LastCollectionIndexOnOrBefore(111, Clock::Today());
    if (i < 0)
        i = static_cast<int>(list.size()) - 1;
    return weighIn(*list[i])->Weight;
}

float GetCurrentAC() {
    const int i = LastCollectionIndexOnOrBefore(111, Clock::Today());
    if (i >= 0)
        if (const TCalStat* s = storedDay(weighIns()[i]->IDDate))
            return s->AC;
    return defaultAC();
}

double GetTodayWeight() {
    TCalStat* today = dayRecord(Clock::Today());
    if (today->PW == -1) {
        UpdateCalorieEstimations();
        today = dayRecord(Clock::Today());
    }
    return today->PW != -1 ? today->PW : GetCurrentWeight();
}

bool IsInEstimationSpan(double day) {
    auto& list = weighIns();
    if (list.empty())
        return false;
    const int today = Clock::Today();
    int reference = 0;
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        const int date = WholeDay(list[i]->IDDate);
        if (date > today || date >= today - kAnchorAgeDays)
            continue;
        const TCalStat* s = storedDay(date);
        if (s && std::fabs(s->PW - weighIn(*list[i])->Weight) < kTolerance) {
            reference = i;
            break;
        }
    }
    const int d = WholeDay(day);
    return WholeDay(list[reference]->IDDate) <= d && d <= today;
}

void UpdateCalorieEstimations() {
    if (!UserCollectionsOpen() || !user())
        return;
    auto& list = weighIns();
    if (list.empty())
        return;
    const int today = Clock::Today();
    const TUser& u = *user();
    const float acDefault = defaultAC();

    // 1. The anchor: the latest weigh-in, old enough, at which the coefficient changed.
    int anchor = 0;
    for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
        const int date = WholeDay(list[i]->IDDate);
        if (date > today || date >= today - kAnchorAgeDays)
            continue;
        const TCalStat* day = storedDay(date);
        const TCalStat* before = storedDay(date - 1);
        if (!day || !before)
            continue;
        if (std::fabs(day->AC - before->AC) >= kTolerance) {
            anchor = i;
            break;
        }
    }
    const int t0 = WholeDay(list[anchor]->IDDate);
    if (t0 > today)
        return;

    // 2. The anchor day.
    const TWeightStat anchorWeigh = *weighIn(*list[anchor]);
    TCalStat* s0 = dayRecord(t0);
    bool changed = false;
    if (anchor == 0) {
        const qint32 k0 = EstimateCalsPerKg(u.AgeOn(t0), u.USex, anchorWeigh.BodyFatPerc, u.UHeight,
                                            anchorWeigh.Weight);
        changed = changed || s0->CalsPerKg != k0;
        s0->CalsPerKg = k0;
    }
    qint32 k = s0->CalsPerKg;
    if (s0->PW != anchorWeigh.Weight) {
        s0->PW = anchorWeigh.Weight;
        changed = true;
    }
    if (anchorWeigh.RestartCalorieEstimations && s0->AC != acDefault) {
        s0->AC = acDefault;
        changed = true;
    }
    if (s0->AC < 1) {
        s0->AC = acDefault;
        changed = true;
    }
    if (changed)
        save(*s0);

    // 3. The first window starts at the anchor.
    double v = s0->PW, w = s0->PW;
    float ac = s0->AC;
    Window win;
    win.restart(*s0, s0->PW);
    TCalStat* prev = s0;

    // 4. Every day up to today. Each day takes the replay's own values exactly, and every figure
    // of the replay is computed from them, so the replay's result does not depend on what an
    // earlier replay left in the records; the tolerance only decides whether a record is written.
    for (int d = t0 + 1; d <= today; ++d) {
        TCalStat* s = dayRecord(d);
        const StoredEstimate before{s->AC, s->PW, s->CalsPerKg};
        s->AC = ac;
        w += prev->GetCalBalancePW(w) / k;
        const TWeightStat* weigh = weighInOn(d);
        if (weigh)
            v = weigh->Weight;
        else
            v += prev->GetCalBalance() / k;
        s->PW = v;
        s->CalsPerKg = k;
        if (s->E != 0) {
            ++win.n;
            win.In += s->E;
            win.Out += s->GetTDEEPW(w);
            win.Ex += s->GetSECEPW(w);
        } else {
            ++win.m;
        }

        // A weigh-in day that restarts or adapts may later be the anchor of a replay, which starts
        // from its stored values: it is stored with exactly the values this replay goes on with.
        bool weighInStep = false;
        if (weigh && (weigh->RestartCalorieEstimations || (win.m > 6 && win.n <= 2))) {
            // Restart: the learning begins again from the scale and the default coefficient.
            ac = acDefault;
            s->AC = ac;
            s->PW = weigh->Weight;
            v = w = s->PW;
            k = EstimateCalsPerKg(u.AgeOn(d), u.USex, weigh->BodyFatPerc, u.UHeight, s->PW);
            s->CalsPerKg = k;
            win.restart(*s, s->PW);
            weighInStep = true;
        } else if (weigh && win.n > 5) {
            // Adaptation: compare the prediction with the scale and correct k and the coefficient.
            const double wn = weigh->Weight;
            const double h = ((win.W0 - wn) * win.m / (win.n + win.m) + wn + w) / 2;
            // Without a measured change the energy density cannot be learned: k stays.
            qint32 kNew = k;
            const double ratio = std::fabs((win.In - win.Out) / (win.W0 - h));
            if (std::fabs(win.W0 - h) > 1e-9 && std::isfinite(ratio))
                kNew = ratio < 4000   ? 4000
                       : ratio > 7700 ? 7700
                                      : static_cast<qint32>(std::trunc(ratio));
            const double x = (h - win.W0) * k;
            const double l = (win.Out - win.Ex) / (win.n * ac);
            // Without a resting share the coefficient cannot be corrected: it stays.
            double mShift = 0;
            if (l > 0 && std::isfinite(l)) {
                mShift = ((win.In - x - win.Ex) - win.n * ac * l) / (win.n * l);
                if (!std::isfinite(mShift))
                    mShift = 0;
            }
            if (ac + mShift < 1.2)
                mShift = 1.2 - ac;
            if (ac + mShift > 3)
                mShift = 3 - ac;
            if (std::fabs(mShift) > 0.2)
                mShift = mShift > 0 ? 0.2 : -0.2;
            // The coefficient is carried as it is stored, in single precision, so that a later
            // replay starting at this weigh-in continues exactly as this one does.
            const float adaptedAC = static_cast<float>(ac + mShift);
            if (std::fabs(adaptedAC - ac) > kTolerance || std::fabs(s->PW - wn) > kTolerance ||
                s->CalsPerKg != kNew) {
                k = kNew;
                win.W0 = wn;
            }
            ac = adaptedAC;
            s->AC = ac;
            s->PW = wn;
            s->CalsPerKg = k;
            v = w = wn;
            win.restart(*s, win.W0);
            weighInStep = true;
        }
        // The choice of the anchor compares a weigh-in day's coefficient with the day before,
        // so the day before a weigh-in is stored with exactly the replay's coefficient too. A
        // save of unchanged content writes nothing, so such a day costs no file write.
        const bool dayBeforeWeighIn = d < today && FindCollectionRecord(111, d + 1);
        if (weighInStep || before.differsFrom(*s) || (dayBeforeWeighIn && before.AC != s->AC))
            save(*s);
        prev = s;
    }

    // 5.
    UserDBFManager().CommitAll();
}

void InitCalorieEstimations() {
    if (!UserCollectionsOpen())
        return;
    const double since = DateToDays(DaysToDate(Clock::Today()).addMonths(-2));
    auto& days = Collection(112);
    for (auto it = days.rbegin(); it != days.rend() && (*it)->IDDate >= since; ++it) {
        // A record that cannot be read stays unloaded; whoever shows its day reports it.
        try {
            (*it)->Load();
        } catch (const EHalvoraError&) {
        }
    }
    UpdateCalorieEstimations();
    gLoginWeight = GetCurrentWeight();
}

void CheckWeightChange() {
    const TCalStat* today = storedDay(Clock::Today());
    if (today && today->PW != -1) {
        if (gLoginWeight > 0 && std::fabs(gLoginWeight - today->PW) >= 0.05 * gLoginWeight)
            gWeightChangeDetected = true;
        return;
    }
    UpdateCalorieEstimations();
}

double GetRMROnDate(double day) {
    TCalStat* s = storedDay(day);
    return s ? s->GetRMR() : -1;
}

double GetACOnDate(double day) {
    const TCalStat* s = storedDay(day);
    return s ? s->AC : -1;
}

double LoginWeight() {
    return gLoginWeight;
}
bool WeightChangeDetected() {
    return gWeightChangeDetected;
}
bool WeightChangeWarned() {
    return gWeightChangeWarned;
}
void SetWeightChangeWarned(bool warned) {
    gWeightChangeWarned = warned;
}
void ClearWeightChangeFlags() {
    gWeightChangeDetected = false;
    gWeightChangeWarned = false;
}
