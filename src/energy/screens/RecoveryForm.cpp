/*
 * Lets the user fill in one day's recovery questionnaire and shows its score as it changes. A
 * TRecoveryLog is opened at the given day, and showEntry loads that day's values into the widgets.
 * Fields() reads the widgets back, and the score, the day switch and OK all use it. Changing the
 * date hands the current fields and the new day to the log, then shows the entry it returns.
 * fWakeUpChanged records whether the user edited the wake-up time since the entry was shown.
 */
#include "energy/screens/RecoveryForm.h"

#include "base/DialogService.h"
#include "storage/DateTime.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
// One object name per question, in question order. Each names the question's group box and is the
// stem of its radio buttons' names, such as "sleepGroupAnswer0".
const char* const kGroupNames[TRecoveryStat::kAnswerCount] = {
    "sleepGroup", "appetiteGroup", "pulseGroup", "energyGroup", "performanceGroup", "desireGroup"};
} // namespace

TFRecovery::TFRecovery(double startDay, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFRecovery"));
    setWindowTitle(QStringLiteral("Track and evaluate my daily recovery status"));
    setProperty("helpTopic", kHelpTopic);

    fDate = new QDateEdit(this);
    fDate->setObjectName(QStringLiteral("recoveryDateEdit"));
    fDate->setLocale(QLocale::c());
    fDate->setDisplayFormat(QStringLiteral("d MMMM yyyy"));
    fDate->setCalendarPopup(true);
    fHours = new QLineEdit(this);
    fHours->setObjectName(QStringLiteral("hoursEdit"));
    fHours->setMaximumWidth(80);
    fWakeUp = new QTimeEdit(this);
    fWakeUp->setObjectName(QStringLiteral("wakeUpEdit"));
    fWakeUp->setDisplayFormat(QStringLiteral("HH:mm"));
    QWidget* coldsRow = WrappedCheckBox(
        QStringLiteral("I have had higher than usual susceptibility to colds and flus, allergies "
                       "and minor infections"),
        "coldsCheck", this, &fColds);

    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("&Date:"), fDate);
    top->addRow(QStringLiteral("&Hours of sleep:"), fHours);
    top->addRow(QStringLiteral("&Wake up time"), fWakeUp);

    auto* answers = new QGridLayout;
    for (int q = 0; q < TRecoveryStat::kAnswerCount; ++q) {
        const TRecoveryQuestion& question = RecoveryQuestions()[q];
        auto* box = new QGroupBox(question.Caption, this);
        box->setObjectName(QLatin1String(kGroupNames[q]));
        auto* group = new QButtonGroup(box);
        auto* v = new QVBoxLayout(box);
        for (int a = 0; a < question.Answers.size(); ++a) {
            auto* radio = new QRadioButton(question.Answers[a], box);
            radio->setObjectName(
                QStringLiteral("%1Answer%2").arg(QLatin1String(kGroupNames[q])).arg(a));
            // The button id is the answer index, so checkedId gives the chosen answer, or -1 when
            // none is checked.
            group->addButton(radio, a);
            v->addWidget(radio);
        }
        fGroups[q] = group;
        // Three questions per row. For example q=4 goes to row 1, column 1.
        answers->addWidget(box, q / 3, q % 3);
        connect(group, &QButtonGroup::idClicked, this, &TFRecovery::updateScore);
    }

    fScore = new QLineEdit(this);
    fScore->setObjectName(QStringLiteral("scoreEdit"));
    fScore->setReadOnly(true);
    fScore->setMaximumWidth(80);
    auto* legend = new QGroupBox(QStringLiteral("*Recovery Scores Legend"), this);
    legend->setObjectName(QStringLiteral("legendGroup"));
    auto* legendGrid = new QGridLayout(legend);
    const char* const legendRows[4][2] = {{"4 - 5", "Optimal Recovery"},
                                          {"3 - 4", "Somewhat Overtrained"},
                                          {"2 - 3", "Overtrained"},
                                          {"Below 2", "Severely Overtrained"}};
    for (int i = 0; i < 4; ++i) {
        // Two range and label pairs per row. For example i=3 goes to row 1, columns 2 and 3.
        legendGrid->addWidget(new QLabel(QLatin1String(legendRows[i][0]), legend), i / 2,
                              (i % 2) * 2);
        legendGrid->addWidget(new QLabel(QLatin1String(legendRows[i][1]), legend), i / 2,
                              (i % 2) * 2 + 1);
    }
    auto* scoreRow = new QHBoxLayout;
    auto* scoreLabel = new QLabel(QStringLiteral("Recovery Score:"), this);
    scoreLabel->setBuddy(fScore);
    scoreRow->addWidget(scoreLabel);
    scoreRow->addWidget(fScore);
    scoreRow->addSpacing(20);
    scoreRow->addWidget(legend, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    QPushButton* help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("helpButton"));
    for (QPushButton* b : {ok, cancel, help})
        b->setAutoDefault(false);
    ok->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(coldsRow);
    layout->addLayout(answers);
    layout->addLayout(scoreRow);
    layout->addWidget(buttons);

    // OK stores the fields as they stand. Cancel closes without storing them.
    connect(ok, &QPushButton::clicked, this, [this] {
        fLog.Save(Fields());
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &TFRecovery::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });
    connect(fHours, &QLineEdit::textChanged, this, &TFRecovery::updateScore);
    connect(fColds, &QCheckBox::toggled, this, &TFRecovery::updateScore);
    // Only user changes set the flag. Changes made while showEntry fills the fields are skipped.
    connect(fWakeUp, &QTimeEdit::timeChanged, this, [this] {
        if (!fFilling)
            fWakeUpChanged = true;
    });
    connect(fDate, &QDateEdit::dateChanged, this, &TFRecovery::onDateChanged);

    // Opens the log at startDay and shows that day's entry before any reading problems are
    // reported.
    fLog.Open(startDay);
    showEntry();
    if (!fLog.Unreadable().isEmpty())
        Dialogs().Warning(fLog.Unreadable().join(QLatin1Char('\n')));
    fHours->setFocus();
}

TRecoveryFields TFRecovery::Fields() const {
    TRecoveryFields f;
    f.HoursText = fHours->text();
    f.WakeUp = TimeToDayFraction(fWakeUp->time());
    f.Colds = fColds->isChecked();
    for (int q = 0; q < TRecoveryStat::kAnswerCount; ++q)
        f.Answers[q] = fGroups[q]->checkedId();
    f.WakeUpChanged = fWakeUpChanged;
    return f;
}

void TFRecovery::showEntry() {
    fFilling = true;
    const TRecoveryFields f = fLog.Shown();
    {
        // Blocked so setting the date doesn't run onDateChanged and switch days again.
        const QSignalBlocker block(fDate);
        fDate->setDate(DaysToDate(fLog.CurrentDay()));
    }
    fHours->setText(f.HoursText);
    fWakeUp->setTime(DayFractionToTime(f.WakeUp));
    fColds->setChecked(f.Colds);
    for (int q = 0; q < TRecoveryStat::kAnswerCount; ++q) {
        QButtonGroup* g = fGroups[q];
        // An exclusive group cannot be left without a selection otherwise.
        g->setExclusive(false);
        for (QAbstractButton* b : g->buttons())
            b->setChecked(g->id(b) == f.Answers[q]);
        g->setExclusive(true);
    }
    // Cleared after loading, so only later user edits count.
    fWakeUpChanged = false;
    fFilling = false;
    // The score is recomputed once at the end, because the signals fired while filling may not
    // cover every field, for example when the hours text is unchanged.
    updateScore();
}

void TFRecovery::updateScore() {
    fScore->setText(TRecoveryLog::ScoreText(Fields()));
}

void TFRecovery::onDateChanged() {
    // The fields of the day being left are passed along with the new day, and the new day's entry
    // is shown after that.
    fLog.ChangeDate(Fields(), DateToDays(fDate->date()));
    showEntry();
}
