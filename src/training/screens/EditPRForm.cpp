/*
 * Edits a personal record in three steps: pick an exercise, enter the record's date, then enter
 * the values that the exercise's measure needs. The dialog works on fWork, a copy of the caller's
 * record. showSteps shows or hides the steps and value rows to match the chosen exercise and fills
 * them from fWork. onDateEdited hands each typed date to ReadRecordDate with fWork. onOK gathers
 * the value fields into a TPREditorInput and passes it to CheckPREditor with the exercise and
 * fWork, and copies fWork to the caller's record only when no message comes back.
 */
#include "training/screens/EditPRForm.h"

#include "base/DialogService.h"
#include "base/Formatting.h"
#include "training/ExerciseDictionary.h"
#include "training/screens/SelectDrillForm.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"
#include "widgets/ScreenRunner.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {
// A row of a label and fields that can be hidden as one.
QWidget* fieldRow(const QString& caption, QList<QWidget*> fields, QWidget* parent) {
    // Each field is moved into the row, so hiding the row hides its label and fields together; the
    // label's shortcut focuses the first field.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(caption, row);
    // A common minimum width keeps the fields of the rows lined up.
    label->setMinimumWidth(90);
    label->setBuddy(fields.front());
    layout->addWidget(label);
    for (QWidget* f : fields) {
        f->setParent(row);
        layout->addWidget(f);
    }
    layout->addStretch(1);
    return row;
}

QString distanceText(double d) {
    // Non-finite, zero and negative distances show empty, which covers the -1 that onPick sets.
    if (!std::isfinite(d) || d <= 0)
        return QString();
    // Rounds to four decimals, then strips trailing zeros and a bare point: 12.5 gives "12.5000"
    // and then "12.5", and 5.0 gives "5".
    return QString::number(std::round(d * 10000) / 10000, 'f', 4)
        .remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}
} // namespace

// fPR is the caller's record and is written only by a passed OK; fWork starts as a copy of it.
TFEditPR::TFEditPR(TDrillPR& pr, QWidget* parent) : QDialog(parent), fPR(pr), fWork(pr) {
    setObjectName(QStringLiteral("TFEditPR"));
    setWindowTitle(QStringLiteral("Add/Edit a Personal Record"));
    setProperty("helpTopic", kHelpTopic);

    auto* step1 =
        new QGroupBox(QStringLiteral("Step 1. Select Exercise (Press the \"<..\" Button)"), this);
    step1->setObjectName(QStringLiteral("step1Group"));
    fExercise = new QLineEdit(step1);
    fExercise->setObjectName(QStringLiteral("exerciseEdit"));
    fExercise->setReadOnly(true);
    QPushButton* pick = NamedButton(QStringLiteral("<.."), "exercisePicker", step1);
    pick->setToolTip(QStringLiteral("Select Exercise"));
    auto* step1Layout = new QHBoxLayout(step1);
    step1Layout->addWidget(fExercise, 1);
    step1Layout->addWidget(pick);

    fStep2 = new QGroupBox(QStringLiteral("Step 2. Enter the Date of the Record"), this);
    fStep2->setObjectName(QStringLiteral("step2Group"));
    fDate = new QLineEdit(fStep2);
    fDate->setObjectName(QStringLiteral("dateEdit"));
    auto* step2Layout = new QHBoxLayout(fStep2);
    step2Layout->addWidget(fDate, 1);

    fStep3 = new QGroupBox(QStringLiteral("Step 3. Enter Record"), this);
    fStep3->setObjectName(QStringLiteral("step3Group"));
    // These widgets are created without a parent; fieldRow moves them into their rows.
    fLimb = new QComboBox;
    fLimb->setObjectName(QStringLiteral("limbCombo"));
    fLimb->addItems({QStringLiteral("Left"), QStringLiteral("Right")});
    fWeight = new QLineEdit;
    fWeight->setObjectName(QStringLiteral("weightEdit"));
    fWeightUnit = new QComboBox;
    fWeightUnit->setObjectName(QStringLiteral("weightUnitCombo"));
    fWeightUnit->addItems({QStringLiteral("lbs"), QStringLiteral("kg")}); // TWeightType order
    fReps = new QLineEdit;
    fReps->setObjectName(QStringLiteral("repsEdit"));
    fTime = new QTimeEdit;
    fTime->setObjectName(QStringLiteral("timeEdit"));
    fTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    fDistance = new QLineEdit;
    fDistance->setObjectName(QStringLiteral("distanceEdit"));
    fDistanceUnit = new QComboBox;
    fDistanceUnit->setObjectName(QStringLiteral("distanceUnitCombo"));
    fDistanceUnit->addItems({QStringLiteral("miles"), QStringLiteral("feet"),
                             QStringLiteral("yards"), QStringLiteral("inches"),
                             QStringLiteral("meters"), QStringLiteral("kilometers"),
                             QStringLiteral("centimeters")}); // TDistType order
    for (QLineEdit* e : {fWeight, fReps, fDistance})
        e->setMaximumWidth(120);
    fLimbRow = fieldRow(QStringLiteral("&Limb"), {fLimb}, fStep3);
    fWeightRow = fieldRow(QStringLiteral("&Weight"), {fWeight, fWeightUnit}, fStep3);
    fRepsRow = fieldRow(QStringLiteral("&Repetitions"), {fReps}, fStep3);
    fDistanceRow = fieldRow(QStringLiteral("&Distance"), {fDistance, fDistanceUnit}, fStep3);
    fTimeRow = fieldRow(QStringLiteral("&Time"), {fTime}, fStep3);
    auto* step3Layout = new QVBoxLayout(fStep3);
    for (QWidget* row : {fLimbRow, fWeightRow, fRepsRow, fDistanceRow, fTimeRow})
        step3Layout->addWidget(row);

    auto* notesBox = new QWidget(this);
    fNotesBox = notesBox;
    auto* notesLabel = new QLabel(QStringLiteral("Record &Notes:"), notesBox);
    fNotes = new QPlainTextEdit(notesBox);
    fNotes->setObjectName(QStringLiteral("notesEdit"));
    fNotes->setTabChangesFocus(true);
    fNotes->setMaximumHeight(90);
    // The filter selects the whole text of the notes when they get the focus.
    fNotes->installEventFilter(this);
    notesLabel->setBuddy(fNotes);
    auto* notesLayout = new QVBoxLayout(notesBox);
    notesLayout->setContentsMargins(0, 0, 0, 0);
    notesLayout->addWidget(notesLabel);
    notesLayout->addWidget(fNotes);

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
    layout->addWidget(step1);
    layout->addWidget(fStep2);
    layout->addWidget(fStep3);
    layout->addWidget(notesBox);
    layout->addStretch(1);
    layout->addWidget(buttons);
    setMinimumWidth(460);

    connect(pick, &QPushButton::clicked, this, &TFEditPR::onPick);
    // textEdited fires only for user edits, not for the setText below.
    connect(fDate, &QLineEdit::textEdited, this, &TFEditPR::onDateEdited);
    connect(ok, &QPushButton::clicked, this, &TFEditPR::onOK);
    connect(cancel, &QPushButton::clicked, this, &TFEditPR::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });

    // The date is shown in long form once; later edits go through onDateEdited.
    fDate->setText(DateToLongText(fWork.PRDate));
    fNotes->setPlainText(fWork.PRNotes);
    // A new record's wrapper carries the configured system's unit.
    fWeightUnit->setCurrentIndex(fWork.PRWeight.WMetric);
    showSteps();
    pick->setFocus();
}

// Without a found exercise only step 1 shows. The value rows follow the measure: tdmWeight shows
// weight and repetitions, tdmReps only repetitions, tdmDistanceTime distance and time; the limb
// row shows only for unilateral exercises.
void TFEditPR::showSteps() {
    const TDrill* d = FindExercise(fWork.DrillID);
    fExercise->setText(d ? d->Name : QString());
    fStep2->setVisible(d);
    fStep3->setVisible(d);
    fNotesBox->setVisible(d);
    if (!d)
        return;
    const TDM m = d->DrillTDM;
    fLimbRow->setVisible(d->Lat == tlUnilateral);
    fWeightRow->setVisible(m == tdmWeight);
    fRepsRow->setVisible(m == tdmWeight || m == tdmReps);
    fTimeRow->setVisible(m == tdmTime || m == tdmDistanceTime);
    fDistanceRow->setVisible(m == tdmDistanceTime || m == tdmDistance);
    // Every limb other than left shows as Right, including the lBiLateral that onPick sets.
    fLimb->setCurrentIndex(fWork.PRLimb == lLeft ? 0 : 1);
    fWeight->setText(fWork.PRWeight.Quant);
    fWeightUnit->setCurrentIndex(fWork.PRWeight.WMetric);
    // Zero or negative repetitions, such as the -1 from onPick, show empty.
    fReps->setText(fWork.PRReps > 0 ? QString::number(fWork.PRReps) : QString());
    // The record's time, in seconds, is shown as a time of day counted from midnight.
    fTime->setTime(QTime(0, 0).addSecs(RecordTimeSeconds(fWork.PRTime)));
    fDistance->setText(distanceText(fWork.PRDistance.Quant));
    fDistanceUnit->setCurrentIndex(fWork.PRDistance.DMetric);
    // The dialog is resized to fit once rows have been hidden or shown.
    adjustSize();
}

void TFEditPR::onPick() {
    const qint32 did = SelectExercise(this);
    // A result of -1, or the exercise already chosen, changes nothing and keeps the values
    // entered.
    if (did == -1 || did == fWork.DrillID)
        return;
    // Another exercise: the values of the last one mean nothing for it.
    fWork.DrillID = did;
    fWork.PRLimb = lBiLateral;
    fWork.PRWeight.Quant.clear();
    fWork.PRReps = -1;
    fWork.PRTime = -1;
    fWork.PRDistance.Quant = -1;
    showSteps();
}

void TFEditPR::onDateEdited(const QString& text) {
    ReadRecordDate(text, fWork); // text that is no date keeps the last valid one
}

bool TFEditPR::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fNotes && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, fNotes, [n = fNotes] { n->selectAll(); });
    return QDialog::eventFilter(watched, event);
}

void TFEditPR::onOK() {
    // Without a found exercise the dialog closes as rejected and the caller's record is unchanged.
    const TDrill* d = FindExercise(fWork.DrillID);
    if (!d) {
        reject();
        return;
    }
    TPREditorInput in;
    in.Weight = fWeight->text();
    // The combo index is cast straight to the enum, which relies on the item order noted where the
    // combo is filled.
    in.WeightUnit = static_cast<TWeightType>(fWeightUnit->currentIndex());
    in.Reps = fReps->text();
    // Seconds from midnight: 00:02:30 gives 150.
    in.TimeSeconds = QTime(0, 0).secsTo(fTime->time());
    in.Distance = fDistance->text();
    in.DistUnit = static_cast<TDistType>(fDistanceUnit->currentIndex());
    in.LeftLimb = fLimb->currentIndex() == 0;
    in.Notes = fNotes->toPlainText();
    const TPREditorCheck check = CheckPREditor(*d, in, fWork);
    // A non-empty message means the check failed; Field names the input that gets the focus, and
    // None leaves the focus where it is.
    if (!check.Message.isEmpty()) {
        Dialogs().Warning(check.Message);
        switch (check.Field) {
        case TPREditorField::Weight:
            fWeight->setFocus();
            break;
        case TPREditorField::Reps:
            fReps->setFocus();
            break;
        case TPREditorField::Time:
            fTime->setFocus();
            break;
        case TPREditorField::Distance:
            fDistance->setFocus();
            break;
        case TPREditorField::None:
            break;
        }
        return;
    }
    // The only place where the caller's record changes.
    fPR = fWork;
    accept();
}
