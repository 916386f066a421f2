/*
 * Edits the user's weigh-ins through a TBodyweightLog working copy: a list of logged entries
 * above, and report fields for the chosen date below. Choosing a row or changing the date reloads
 * the fields from fLog.FieldsFor. Log and Delete change fLog, then refill the list and the fields.
 * OK offers to log a pending entry, then saves fLog and accepts. Cancel asks before discarding
 * changes when fLog.Changed(). After each refresh, fShownBodyFat and fShownRestart record what the
 * fields showed, so HasUnloggedEntry can tell user edits from loaded values.
 */
#include "energy/screens/BodyweightLogForm.h"

#include "base/DialogService.h"
#include "storage/DateTime.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"
#include "widgets/UnitEdits.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The accepted range for the weight edit; the BMI and body composition calculators pass the same
// 30 and 600.
constexpr double kMinWeightKg = 30;
constexpr double kMaxWeightKg = 600;

} // namespace

QString TFBodyweightLog::UnloggedEntryQuestion(const QString& dateText) {
    return QStringLiteral("The bodyweight report for %1 has not been logged yet. Do you want to "
                          "log it before closing?")
        .arg(dateText);
}

TFBodyweightLog::TFBodyweightLog(double startDay, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFBodyweightLog"));
    setWindowTitle(QStringLiteral("Log Bodyweight and Body Fat %"));
    setProperty("helpTopic", kHelpTopic);

    auto* listBox = new QGroupBox(QStringLiteral("Reported Bodyweights and Body Fat %"), this);
    listBox->setObjectName(QStringLiteral("listGroup"));
    fList = new QTreeWidget(listBox);
    fList->setObjectName(QStringLiteral("weighInList"));
    fList->setRootIsDecorated(false);
    fList->setSelectionMode(QAbstractItemView::SingleSelection);
    fList->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Bodyweight"),
                            QStringLiteral("Body Fat %"), QStringLiteral("Lean Body Mass"),
                            QStringLiteral("Fat Mass")});
    fList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    fList->setMinimumWidth(560); // the five columns side by side
    auto* listLayout = new QVBoxLayout(listBox);
    listLayout->addWidget(fList);

    auto* report = new QGroupBox(QStringLiteral("Bodyweight Report"), this);
    report->setObjectName(QStringLiteral("reportGroup"));
    fDate = new QDateEdit(report);
    fDate->setObjectName(QStringLiteral("weighInDateEdit"));
    // English month names whatever the locale, so the field reads as the list's dates do.
    fDate->setLocale(QLocale::c());
    fDate->setDisplayFormat(QStringLiteral("d MMMM yyyy"));
    fDate->setCalendarPopup(true);
    fWeight = new TWeightEdit(report);
    fWeight->setObjectName(QStringLiteral("weightEdit"));
    fWeight->SetMinWeight(kMinWeightKg);
    fWeight->SetMaxWeight(kMaxWeightKg);
    fBodyFat = new QComboBox(report);
    fBodyFat->setObjectName(QStringLiteral("bodyFatCombo"));
    fBodyFat->setEditable(true);
    // With NoInsert, typed text stays in the edit and is never added as an item, so index 0
    // remains the only entry in the list.
    fBodyFat->setInsertPolicy(QComboBox::NoInsert);
    fBodyFat->addItem(TBodyweightLog::UnknownBodyFatText());
    auto* accuracy = new QLabel(QStringLiteral("Have you been logging accurately?"), report);
    accuracy->setObjectName(QStringLiteral("accuracyLabel"));
    QWidget* restartRow = WrappedCheckBox(
        QStringLiteral("Restart the calorie predictions for my metabolism on this date because I "
                       "have totally misreported my food and exercise calories for the period "
                       "prior to this weigh-in."),
        "restartCheck", report, &fRestart);
    fLogButton = NamedButton(QStringLiteral("Log Bodyweight"), "logButton", report);
    // The log button is also kept in fLogButton, because the focus handler switches the default
    // button between it and fOK.
    QPushButton* logButton = fLogButton;
    fDelete = NamedButton(QStringLiteral("Delete"), "deleteButton", report);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Weigh In Date:"), fDate);
    form->addRow(QStringLiteral("Bodyweight:"), fWeight);
    form->addRow(QStringLiteral("Body Fat %:"), fBodyFat);
    auto* reportButtons = new QHBoxLayout;
    reportButtons->addStretch(1);
    reportButtons->addWidget(logButton);
    reportButtons->addWidget(fDelete);
    auto* reportLayout = new QVBoxLayout(report);
    reportLayout->addLayout(form);
    reportLayout->addWidget(accuracy);
    reportLayout->addWidget(restartRow);
    reportLayout->addLayout(reportButtons);

    fReport = report;
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    fOK = ok;
    ok->setObjectName(QStringLiteral("okButton"));
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    QPushButton* help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("helpButton"));
    // Turning off auto-default stops a focused button from taking over Enter; the focus handler
    // alone decides the default.
    for (QPushButton* b : {ok, cancel, help})
        b->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(listBox, 1);
    layout->addWidget(report);
    layout->addWidget(buttons);

    connect(logButton, &QPushButton::clicked, this, &TFBodyweightLog::onLog);
    connect(fDelete, &QPushButton::clicked, this, &TFBodyweightLog::onDelete);
    connect(ok, &QPushButton::clicked, this, &TFBodyweightLog::onOK);
    connect(cancel, &QPushButton::clicked, this, &TFBodyweightLog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });
    connect(fList, &QTreeWidget::itemSelectionChanged, this, &TFBodyweightLog::onRowSelected);
    // A click on the row that is already selected brings its day back as well.
    connect(fList, &QTreeWidget::itemClicked, this, &TFBodyweightLog::onRowSelected);

    // fLog is opened before fillList and refreshFields run, because both read from it.
    fLog.Open();
    // The date is set before dateChanged is connected, so this first date does not trigger a
    // refresh. refreshFields is called explicitly once the list is filled.
    fDate->setDate(DaysToDate(startDay));
    connect(fDate, &QDateEdit::dateChanged, this, &TFBodyweightLog::refreshFields);
    fillList();
    refreshFields();

    // Enter logs the weigh-in while the report's fields have the focus, and means OK elsewhere.
    ok->setDefault(true);
    // The handler watches focus changes across the whole application but acts only for widgets
    // inside this dialog. Passing this as the context ends the connection when the dialog is
    // destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now->window() == this)
            (fReport->isAncestorOf(now) ? fLogButton : fOK)->setDefault(true);
    });
    fWeight->Edit()->setFocus();
}

bool TFBodyweightLog::HasUnloggedEntry() const {
    // A pending entry means the weight edit's modified flag is set, or the body fat text or the
    // restart box differs from the snapshot taken at the last refresh. A date change alone does
    // not count.
    return fWeight->Edit()->isModified() || fBodyFat->currentText() != fShownBodyFat ||
           fRestart->isChecked() != fShownRestart;
}

double TFBodyweightLog::SelectedDay() const {
    return DateToDays(fDate->date());
}

void TFBodyweightLog::fillList() {
    // Blocking signals stops clear() and item inserts from firing itemSelectionChanged into
    // onRowSelected while the list is half-built.
    const QSignalBlocker block(fList);
    fList->clear();
    for (const TWeighInRow& r : fLog.Rows()) {
        auto* item =
            new QTreeWidgetItem(fList, {r.Date, r.Bodyweight, r.BodyFat, r.LeanMass, r.FatMass});
        // The row's day is kept in UserRole, and onRowSelected turns it back into a date.
        item->setData(0, Qt::UserRole, r.Day);
    }
}

void TFBodyweightLog::refreshFields() {
    const TWeighInFields f = fLog.FieldsFor(SelectedDay());
    fWeight->SetWeight(f.Weight);
    // A stored body fat value is shown as edit text with no item selected. Otherwise item 0 (the
    // unknown text) is selected, and its text is set as well.
    if (f.Found && !f.BodyFatText.isEmpty()) {
        fBodyFat->setCurrentIndex(-1);
        fBodyFat->setEditText(f.BodyFatText);
    } else {
        fBodyFat->setCurrentIndex(0);
        fBodyFat->setEditText(TBodyweightLog::UnknownBodyFatText());
    }
    fRestart->setChecked(f.Restart);
    fDelete->setEnabled(f.CanDelete);
    // Clearing the modified flag and taking the snapshots must come after all fields are set, or
    // the loaded values would count as an unlogged entry.
    fWeight->Edit()->setModified(false);
    fShownBodyFat = fBodyFat->currentText();
    fShownRestart = fRestart->isChecked();
}

void TFBodyweightLog::onRowSelected() {
    const QList<QTreeWidgetItem*> selected = fList->selectedItems();
    // Empty selections, such as the one after the list is cleared, are ignored.
    if (selected.size() != 1)
        return;
    const QDate date = DaysToDate(selected.front()->data(0, Qt::UserRole).toDouble());
    // When the row's date is already shown, dateChanged will not fire, so the fields are refreshed
    // directly. This is what makes the itemClicked connection useful.
    if (date == fDate->date())
        refreshFields();
    else
        fDate->setDate(date); // refreshes through dateChanged
}

void TFBodyweightLog::onLog() {
    // The weight is passed as a callable: it runs TWeightEdit::Check and gives -1 when that check
    // fails.
    const TWeighInOutcome out = fLog.Log(
        SelectedDay(), [this] { return fWeight->Check() ? fWeight->Weight() : -1.0; },
        fBodyFat->currentText(), fRestart->isChecked());
    // A message is shown whenever one is returned, whether or not the entry was logged.
    if (!out.Message.isEmpty()) {
        Dialogs().Warning(out.Message);
        if (out.Focus == TWeighInField::BodyFat)
            fBodyFat->setFocus();
        else if (out.Focus == TWeighInField::Date)
            fDate->setFocus();
    }
    if (!out.Logged)
        return;
    fillList();
    refreshFields();
}

void TFBodyweightLog::onDelete() {
    // A refusal from the log stops the deletion before the user is asked to confirm.
    const QString refusal = fLog.DeleteRefusal();
    if (!refusal.isEmpty()) {
        Dialogs().Warning(refusal);
        return;
    }
    if (!Dialogs().Question(TBodyweightLog::DeleteQuestion(fDate->text())))
        return;
    fLog.Delete(SelectedDay());
    fillList();
    refreshFields();
}

void TFBodyweightLog::onOK() {
    // If the user declines, the pending entry is dropped and OK goes on. If they agree but onLog
    // refuses, refreshFields has not run, so HasUnloggedEntry stays true and the dialog stays
    // open.
    if (HasUnloggedEntry() && Dialogs().Question(UnloggedEntryQuestion(fDate->text()))) {
        onLog();
        if (HasUnloggedEntry())
            return; // refused: the message has been shown and the screen stays open
    }
    // The working log is saved only on this path; Cancel never saves it.
    fLog.Save();
    accept();
}

void TFBodyweightLog::reject() {
    // The question depends only on fLog.Changed(), so field edits that were never logged are
    // discarded without asking.
    if (fLog.Changed() && !Dialogs().Question(TBodyweightLog::ExitQuestion()))
        return;
    QDialog::reject();
}
