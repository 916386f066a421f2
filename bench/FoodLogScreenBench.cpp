// The food log screen itself: shown for a day of an account with three years of records, 2,999
// search hits put into the search tab, and "OK" saving five logs of the estimation span.
#include "BenchSupport.h"
#include "base/DialogService.h"
#include "nutrition/FoodDatabase.h"
#include "nutrition/Menus.h"
#include "nutrition/UserFoods.h"
#include "nutrition/screens/FoodLogForm.h"
#include "widgets/ScreenRunner.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QTabBar>
#include <benchmark/benchmark.h>

namespace {

// Messages of the screens are not waited for.
class QuietDialogs : public DialogService {
public:
    // Every message a screen raises returns at once: no box is shown, Question answers false,
    // QuestionAll answers No and both file pickers return an empty name, so a screen that asks
    // takes its declining path and the timed loops never wait on a person.
    void Warning(const QString&) override {}
    void Information(const QString&) override {}
    void Error(const QString&) override {}
    bool Question(const QString&) override { return false; }
    TAnswer QuestionAll(const QString&) override { return TAnswer::No; }
    QString OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString SaveFileName(const QString&, const QString&, const QString&) override { return {}; }
};

// Builds a demonstration account with three years of records under the given folder name; every
// caller takes a null result to mean the shipped data was not built and skips the benchmark.
TUser* threeYears(const QString& name) {
    return DemoAccountForBench(name, 3);
}

// Logs the account off first and then shuts the modules down, ending each benchmark that opened an
// account.
void finish() {
    LogOffAccount();
    ModuleShutdown();
}

void BM_FoodLogScreenShown(benchmark::State& state) {
    QuietDialogs quiet;
    // Installed before the account is built, so messages raised while building it are also
    // swallowed.
    SetDialogService(&quiet);
    if (!threeYears(QStringLiteral("fls-shown"))) {
        state.SkipWithError("the shipped data was not built");
        return;
    }
    const double today = Clock::Today();
    for (auto _ : state) {
        // Each pass builds a new screen for yesterday and times its construction, show and the
        // events that follow; only reject is paused, so the form's destruction at the end of the
        // pass is timed too.
        TFFoodLogForm form(today - 1);
        form.show();
        // Lets the pending layout and paint events run, so the cost of actually showing the screen
        // is counted.
        QApplication::processEvents();
        benchmark::DoNotOptimize(form.Opened());
        state.PauseTiming();
        form.reject();
        state.ResumeTiming();
    }
    finish();
    // Cleared here, while quiet is still alive.
    SetDialogService(nullptr);
}
BENCHMARK(BM_FoodLogScreenShown)->Unit(benchmark::kMillisecond);

void BM_SearchHitsIntoTheTab(benchmark::State& state) {
    QuietDialogs quiet;
    SetDialogService(&quiet);
    if (!threeYears(QStringLiteral("fls-hits"))) {
        state.SkipWithError("the shipped data was not built");
        return;
    }
    // The 2,999 foods go straight into the in-memory user food list, not into a file; its size
    // before is kept so they can be cut off again at the end.
    TFoodList* own = UserFoodsCategory();
    const size_t before = own->FList.size();
    for (int i = 0; i < 2999; ++i) {
        auto f = std::make_unique<TUserFood>();
        f->Name = QStringLiteral("Zyxbench food %1 with a longer name").arg(i);
        // Energy cycles through 50 to 449 and protein through 0 to 29; for example, i = 401 gives
        // energy 51 and protein 11.
        f->Energy = 50 + i % 400;
        f->Proteins = i % 30;
        own->FList.push_back(std::move(f));
    }
    TFFoodLogForm form(Clock::Today());
    form.show();
    // The lower-case query is expected to match the capitalised "Zyxbench" names; the check below
    // requires exactly the 2,999 added foods as hits.
    form.Session()->Find(QStringLiteral("zyxbench"), 0);
    if (form.Session()->Hits().size() != 2999)
        state.SkipWithError("the search did not keep 2,999 hits");
    auto* tabs = form.findChild<QTabBar*>(QStringLiteral("tabs"));
    for (auto _ : state) {
        // Moving to the first document tab is paused, so each pass makes a real change into the
        // search tab; setting a QTabBar to the index it already shows emits no change.
        state.PauseTiming();
        tabs->setCurrentIndex(kFirstDocumentTab);
        state.ResumeTiming();
        tabs->setCurrentIndex(kSearchTab);
        QApplication::processEvents();
    }
    form.reject();
    // The added foods were appended, so shrinking the list back to its old size drops exactly
    // them.
    own->FList.resize(before);
    finish();
    SetDialogService(nullptr);
}
BENCHMARK(BM_SearchHitsIntoTheTab)->Unit(benchmark::kMillisecond);

void BM_OkSavesFiveLogs(benchmark::State& state) {
    QuietDialogs quiet;
    SetDialogService(&quiet);
    if (!threeYears(QStringLiteral("fls-ok"))) {
        state.SkipWithError("the shipped data was not built");
        return;
    }
    const int today = Clock::Today();
    int nextDay = 0;
    // The hook stands in for every dialog the session opens. It sets the dialog's calendar, if it
    // has one, to the current value of nextDay and accepts the dialog without showing it. nextDay
    // is captured by reference, so each OpenLog picks the day assigned just before it.
    SetScreenHook([&nextDay](QDialog& d) {
        if (auto* cal = d.findChild<QCalendarWidget*>(QStringLiteral("calendar")))
            cal->setSelectedDate(DaysToDate(nextDay));
        d.setResult(QDialog::Accepted);
        return int(QDialog::Accepted);
    });
    for (auto _ : state) {
        state.PauseTiming();
        {
            // The form opens yesterday's log as its first document. The loop adds today−2 through
            // today−5, four more, so five documents are open.
            TFFoodLogForm form(today - 1);
            TFoodLogSession& s = *form.Session();
            for (int i = 2; i <= 5; ++i) {
                nextDay = today - i;
                s.OpenLog();
            }
            // Each document gets the first "apple" hit quick-logged into it, which marks it
            // modified; the check then requires five documents and a modified last one.
            s.Find(QStringLiteral("apple"), 0);
            for (int doc = 0; doc < s.DocumentCount(); ++doc) {
                s.SetTarget(doc);
                s.ShowTab(kSearchTab);
                s.Select({0});
                s.QuickLog(0);
            }
            if (s.DocumentCount() != 5 || !s.Modified(4))
                state.SkipWithError("five modified logs were not open");
            // Only accept is timed, which saves the five modified logs; building and filling the
            // form are paused, and so is the form's destruction at the closing brace.
            state.ResumeTiming();
            form.accept();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    // Removes the hook before nextDay goes out of scope, so later dialogs are shown normally.
    SetScreenHook({});
    finish();
    SetDialogService(nullptr);
}
// Fixed at 20 runs, since each one writes five logs.
BENCHMARK(BM_OkSavesFiveLogs)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
