/*
 * Builds the exercise editor: name, shorter name, seven classification fields and an image path on
 * the left, and the measure choice, unilateral check and instructions on the right. The
 * constructor fills the widgets from DrillEditorFieldsOf of the caller's exercise, and Fields
 * reads them back into a TDrillEditorFields. onOK checks that with CheckDrillEditor, applies it to
 * a copy with ApplyDrillEditor and stores the copy through WithExerciseFile before assigning it to
 * the caller's exercise. The seven classification fields share their index with kFieldCIDs,
 * kFieldNames and kPickerNames, and the last four also with fUDLabels.
 */
#include "training/screens/DrillEditForm.h"

#include "base/DialogService.h"
#include "reports/WorkoutReport.h"
#include "reports/screens/ShowReportForm.h"
#include "storage/Errors.h"
#include "storage/PData.h"
#include "training/TrainingOptions.h"
#include "training/screens/SelectorForm.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"
#include "widgets/ScreenRunner.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The classification fields in screen order and the classification each one picks from.
constexpr qint32 kFieldCIDs[7] = {11, 13, 12, 14, 15, 16, 17};
// Object names of the seven classification fields, in the same order as kFieldCIDs.
const char* const kFieldNames[7] = {"musclesEdit", "equipmentEdit", "movementEdit", "ud1Edit",
                                    "ud2Edit",     "ud3Edit",       "ud4Edit"};
// Object names of the matching "<.." buttons, in the same order.
const char* const kPickerNames[7] = {"musclesPicker", "equipmentPicker", "movementPicker",
                                     "ud1Picker",     "ud2Picker",       "ud3Picker",
                                     "ud4Picker"};
} // namespace

// fDrill is a reference to the caller's exercise, so that exercise must outlive the dialog; only
// onOK writes to it.
TAEDrillForm::TAEDrillForm(TDrill& drill, QWidget* parent) : QDialog(parent), fDrill(drill) {
    setObjectName(QStringLiteral("TAEDrillForm"));
    setWindowTitle(QStringLiteral("Exercise Editor..."));
    setProperty("helpTopic", kHelpTopic);

    auto* fieldsBox = new QGroupBox(QStringLiteral("Exercise"), this);
    auto* grid = new QGridLayout(fieldsBox);
    int row = 0;
    // addRow puts the caption, the field and an optional button into the current grid row,
    // advances row and returns the label. setBuddy makes the caption's & shortcut focus the field.
    const auto addRow = [&](const QString& caption, QWidget* field, QWidget* button) {
        auto* label = new QLabel(caption, fieldsBox);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        if (button)
            grid->addWidget(button, row, 2);
        ++row;
        return label;
    };
    fName = new QLineEdit(fieldsBox);
    fName->setObjectName(QStringLiteral("nameEdit"));
    // The dialog filters the name field's events so that leaving the field runs CheckNameLeft (see
    // eventFilter).
    fName->installEventFilter(this);
    addRow(QStringLiteral("Exercise &Name"), fName, nullptr);
    fShorter = new QLineEdit(fieldsBox);
    fShorter->setObjectName(QStringLiteral("shorterNameEdit"));
    addRow(QStringLiteral("S&horter Name"), fShorter, nullptr);
    // Only the first three classification rows have fixed captions; rows 3 to 6 start with empty
    // labels that readLabels fills in.
    const QString captions[3] = {QStringLiteral("&Target Muscles"), QStringLiteral("&Equipment"),
                                 QStringLiteral("&Movement Type")};
    for (int i = 0; i < 7; ++i) {
        fClassFields[i] = new QLineEdit(fieldsBox);
        fClassFields[i]->setObjectName(QLatin1String(kFieldNames[i]));
        // Each picker captures its index i, which onPick uses both for the field and for the
        // classification kFieldCIDs[i].
        QPushButton* pick = NamedButton(QStringLiteral("<.."), kPickerNames[i], fieldsBox);
        pick->setToolTip(QStringLiteral("Pick from the list"));
        // Keeps the button to the width of "<...." plus 16 pixels, so it stays narrow beside its
        // field.
        pick->setMaximumWidth(pick->fontMetrics().horizontalAdvance(QStringLiteral("<....")) + 16);
        connect(pick, &QPushButton::clicked, this, [this, i] { onPick(i); });
        QLabel* label = addRow(i < 3 ? captions[i] : QString(), fClassFields[i], pick);
        // The labels of rows 3 to 6 are kept as fUDLabels[0] to [3].
        if (i >= 3)
            fUDLabels[i - 3] = label;
    }
    fImage = new QLineEdit(fieldsBox);
    fImage->setObjectName(QStringLiteral("imageEdit"));
    QPushButton* browse = NamedButton(QStringLiteral("..."), "imageBrowseButton", fieldsBox);
    browse->setToolTip(QStringLiteral("Assign image to an exercise"));
    browse->setMaximumWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("<....")) + 16);
    addRow(QStringLiteral("&Image"), fImage, browse);
    grid->setColumnStretch(1, 1);
    fieldsBox->setMinimumWidth(420);

    auto* measureBox = new QGroupBox(QStringLiteral("How to measure this exercise?"), this);
    measureBox->setObjectName(QStringLiteral("measureGroup"));
    auto* measureLayout = new QVBoxLayout(measureBox);
    // Button ids equal the index in DrillMeasureLabels, so button(f.Measure) below and checkedId
    // in Fields convert directly between the stored index and the radio button; checkedId gives -1
    // when none is checked.
    fMeasure = new QButtonGroup(this);
    const QStringList labels = DrillMeasureLabels();
    for (int i = 0; i < labels.size(); ++i) {
        auto* b = new QRadioButton(labels[i], measureBox);
        b->setObjectName(QStringLiteral("measure%1").arg(i));
        fMeasure->addButton(b, i);
        measureLayout->addWidget(b);
    }
    fUnilateral = new QCheckBox(
        QStringLiteral("&Unilateral (executed with one hand/leg/side at a time)"), this);
    fUnilateral->setObjectName(QStringLiteral("unilateralCheck"));
    auto* instructionsLabel = new QLabel(QStringLiteral("Execution In&structions"), this);
    fInstructions = new QPlainTextEdit(this);
    fInstructions->setObjectName(QStringLiteral("instructionsEdit"));
    // Tab moves the focus on instead of inserting a tab character.
    fInstructions->setTabChangesFocus(true);
    instructionsLabel->setBuddy(fInstructions);

    auto* right = new QVBoxLayout;
    right->addWidget(measureBox);
    right->addWidget(fUnilateral);
    right->addWidget(instructionsLabel);
    right->addWidget(fInstructions, 1);

    auto* columns = new QHBoxLayout;
    columns->addWidget(fieldsBox, 1);
    columns->addLayout(right, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* preview =
        buttons->addButton(QStringLiteral("&Preview"), QDialogButtonBox::ActionRole);
    preview->setObjectName(QStringLiteral("previewButton"));
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    fCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    fCancel->setObjectName(QStringLiteral("cancelButton"));
    QPushButton* help = buttons->addButton(QStringLiteral("Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("helpButton"));
    // With auto-default off, Enter does not press whichever button has the focus; only OK is the
    // default.
    for (QPushButton* b : {preview, ok, fCancel, help})
        b->setAutoDefault(false);
    ok->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(buttons);

    connect(ok, &QPushButton::clicked, this, &TAEDrillForm::onOK);
    connect(fCancel, &QPushButton::clicked, this, &TAEDrillForm::reject);
    connect(preview, &QPushButton::clicked, this, &TAEDrillForm::onPreview);
    connect(browse, &QPushButton::clicked, this, &TAEDrillForm::onBrowse);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(kHelpTopic); });

    // Tab chain: name, shorter name, the seven classification fields in screen order, then the
    // image path.
    setTabOrder(fName, fShorter);
    QWidget* previous = fShorter;
    for (QLineEdit* e : fClassFields) {
        setTabOrder(previous, e);
        previous = e;
    }
    setTabOrder(previous, fImage);

    const TDrillEditorFields f = DrillEditorFieldsOf(drill);
    fName->setText(f.Name);
    fShorter->setText(f.ShorterName);
    const QString* texts[7] = {&f.Muscles, &f.Equipment, &f.Movement, &f.UD1,
                               &f.UD2,     &f.UD3,       &f.UD4};
    for (int i = 0; i < 7; ++i)
        fClassFields[i]->setText(*texts[i]);
    fImage->setText(f.Image);
    // A negative stored measure checks no radio button.
    if (f.Measure >= 0)
        fMeasure->button(f.Measure)->setChecked(true);
    fUnilateral->setChecked(f.Unilateral);
    fInstructions->setPlainText(f.Instructions);
    readLabels();
    // The name gets the focus with its text selected, so typing replaces it, for example the
    // NewDrillName a new exercise starts with.
    fName->setFocus();
    fName->selectAll();
}

// Captions of the user-defined rows come from classifications 14 to 17, the same CIDs as
// kFieldCIDs[3] to [6].
void TAEDrillForm::readLabels() {
    for (int i = 0; i < 4; ++i)
        fUDLabels[i]->setText(ClassificationLabel(14 + i));
}

// Texts are taken as typed, untrimmed; Measure is -1 when no radio button is checked.
TDrillEditorFields TAEDrillForm::Fields() const {
    TDrillEditorFields f;
    f.Name = fName->text();
    f.ShorterName = fShorter->text();
    QString* texts[7] = {&f.Muscles, &f.Equipment, &f.Movement, &f.UD1, &f.UD2, &f.UD3, &f.UD4};
    for (int i = 0; i < 7; ++i)
        *texts[i] = fClassFields[i]->text();
    f.Image = fImage->text();
    f.Instructions = fInstructions->toPlainText();
    f.Measure = fMeasure->checkedId();
    f.Unilateral = fUnilateral->isChecked();
    return f;
}

bool TAEDrillForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fName && event->type() == QEvent::FocusOut) {
        // Cancel, another window or a menu taking the focus is not leaving the field.
        auto* focus = static_cast<QFocusEvent*>(event);
        // The widget that is taking the focus is compared with fCancel, so moving to Cancel does
        // not run the name check.
        const QWidget* next = QApplication::focusWidget();
        // The isVisible test leaves out focus lost while the dialog is hidden.
        if (focus->reason() != Qt::ActiveWindowFocusReason &&
            focus->reason() != Qt::PopupFocusReason && next != fCancel && isVisible())
            CheckNameLeft();
    }
    return QDialog::eventFilter(watched, event);
}

// A name made only of spaces counts as empty: "  " is refused, " Squat " passes.
void TAEDrillForm::CheckNameLeft() {
    if (!fName->text().trimmed().isEmpty())
        return;
    Dialogs().Warning(DrillNameMissingText());
    fName->setFocus();
}

void TAEDrillForm::onOK() {
    const TDrillEditorFields f = Fields();
    const TDrillEditorCheck check = CheckDrillEditor(f, fDrill.DID);
    if (!check.Passed()) {
        Dialogs().Warning(check.Message);
        // The failing check picks the focus: the first measure button for the measure, the name
        // for anything else.
        if (check.Focus == TDrillEditorFocus::Measure) {
            if (QAbstractButton* b = fMeasure->button(0))
                b->setFocus();
        } else {
            fName->setFocus();
        }
        return;
    }
    // The caller's exercise changes only once the stored form is written.
    TDrill edited;
    // edited is a full copy of the caller's exercise, including its DID, and ApplyDrillEditor
    // writes the fields into it.
    edited = fDrill;
    ApplyDrillEditor(f, edited);
    // If the save throws out of WithExerciseFile, the assignment and accept below are skipped and
    // the caller's exercise keeps its old values.
    WithExerciseFile([&edited] { SaveExercise(edited); });
    fDrill = edited;
    accept();
}

void TAEDrillForm::onPick(int field) {
    TDClass* c = FindClassification(kFieldCIDs[field]);
    if (!c)
        return;
    // An empty selector result leaves the field as it was.
    const QString result = RunSelector(*c, this);
    if (!result.isEmpty())
        fClassFields[field]->setText(result);
    // After picking for one of fields 3 to 6, the user-defined captions are read again, whatever
    // the result.
    if (field >= 3)
        readLabels();
}

void TAEDrillForm::onBrowse() {
    // The file dialog starts in the folder of the current path; "C:/img/squat.jpg" starts in
    // "C:/img", and an empty field passes an empty folder.
    const QString folder =
        fImage->text().isEmpty() ? QString() : QFileInfo(fImage->text()).absolutePath();
    const QString file =
        Dialogs().OpenFileName(DrillImageDialogTitle(), DrillImageFilter(), folder);
    if (!file.isEmpty())
        fImage->setText(file);
}

TMyReport TAEDrillForm::PreviewReport() const {
    // A scratch exercise built from the current fields, so previewing never touches fDrill; name,
    // shorter name, muscles and equipment are trimmed, and the other texts are used as typed.
    TDrill shown;
    const TDrillEditorFields f = Fields();
    shown.Name = f.Name.trimmed();
    shown.ShorterName = f.ShorterName.trimmed();
    shown.Muscles = f.Muscles.trimmed();
    shown.Equipment = f.Equipment.trimmed();
    shown.TOM = f.Movement;
    shown.UD1 = f.UD1;
    shown.UD2 = f.UD2;
    shown.UD3 = f.UD3;
    shown.UD4 = f.UD4;
    shown.URLImage = f.Image;
    shown.Instructions = f.Instructions;
    bool useShortNames = false;
    // Short names are used only when the user's collections are open and their options can be
    // read.
    if (UserCollectionsOpen()) {
        try {
            useShortNames = LoadTrainingOptions().UseShortNames;
        } catch (const EHalvoraError&) {
            // unreadable options: the names as they are
        }
    }
    return ExercisePreviewReport(shown, useShortNames);
}

void TAEDrillForm::onPreview() {
    // The report shows the fields as they are at the moment of the click.
    TFShowReport::ShowReport(PreviewReport(), this);
}
