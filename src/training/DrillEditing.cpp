/*
 * Widget-free logic behind the exercise dictionary's screens: fixed texts, the mapping between a
 * TDrill and the editor's fields, the editor's and selector's OK checks, the preview's HTML, and
 * editing of the selector's comma-joined Result. DrillEditorFieldsOf and ApplyDrillEditor convert
 * in opposite directions with Measure equal to the TDM ordinal minus one. ApplyDrillEditor throws
 * on a measure that CheckDrillEditor would refuse, so the check is meant to run first.
 * ApplySelector stores the classification before it changes the caller's copy.
 */
#include "training/DrillEditing.h"

#include "storage/Errors.h"

QStringList DrillMeasureLabels() {
    return {QStringLiteral("Weight (bench press; weighted pullups...)"),
            QStringLiteral("Reps(no weight) (non-weighted pullups, pushups...)"),
            QStringLiteral("Time (holding a bridge for time...)"),
            QStringLiteral("Distance/Time (jogging, running...)"),
            QStringLiteral("Distance (long jump, high jump, throws...)")};
}

QString NewDrillName() {
    return QStringLiteral("A new exercise");
}

QString DrillCopyName(const QString& name) {
    return QStringLiteral("A Copy of ") + name;
}

QString DeleteDrillQuestion(const QString& name) {
    return QStringLiteral("Do you really want to delete ") + name + QLatin1Char('?');
}

QString DrillNameMissingText() {
    return QStringLiteral("Please, enter a name for the exercise");
}

QString ClassificationLabel(qint32 cid) {
    if (const TDClass* c = FindClassification(cid))
        return c->Name;
    return DefaultClassificationName(cid);
}

TDrillEditorFields DrillEditorFieldsOf(const TDrill& d) {
    TDrillEditorFields f;
    f.Name = d.Name;
    f.ShorterName = d.ShorterName;
    f.Muscles = d.Muscles;
    f.Equipment = d.Equipment;
    f.Movement = d.TOM;
    f.UD1 = d.UD1;
    f.UD2 = d.UD2;
    f.UD3 = d.UD3;
    f.UD4 = d.UD4;
    f.Image = d.URLImage;
    f.Instructions = d.Instructions;
    // Example: tdmWeight becomes item 0; tdmNone has no item and becomes -1.
    f.Measure = d.DrillTDM == tdmNone ? -1 : int(d.DrillTDM) - 1;
    f.Unilateral = d.Lat == tlUnilateral;
    return f;
}

TDrillEditorCheck CheckDrillEditor(const TDrillEditorFields& f, qint32 did) {
    // An exercise without a name could never be found again in the lists or the pickers.
    if (f.Name.trimmed().isEmpty())
        return {DrillNameMissingText(), TDrillEditorFocus::Name};
    // The valid range comes from the label count, so it is 0 to 4.
    if (f.Measure < 0 || f.Measure >= DrillMeasureLabels().size())
        return {QStringLiteral("Please, classify the exercise according to how it is measured"),
                TDrillEditorFocus::Measure};
    if (ExerciseNameTaken(f.Name, did))
        return {QStringLiteral("This exercise has been already added to the dictionary!"),
                TDrillEditorFocus::Name};
    return {};
}

void ApplyDrillEditor(const TDrillEditorFields& f, TDrill& d) {
    // Checked before any field is assigned, so a bad measure leaves d exactly as it was.
    if (f.Measure < 0 || f.Measure > int(tdmDistance) - 1)
        throw EInternalError(QStringLiteral("An exercise is stored without a measure"));
    d.Name = f.Name.trimmed();
    d.ShorterName = f.ShorterName.trimmed();
    d.Muscles = f.Muscles.trimmed();
    d.Equipment = f.Equipment.trimmed();
    d.TOM = f.Movement;
    d.UD1 = f.UD1;
    d.UD2 = f.UD2;
    d.UD3 = f.UD3;
    d.UD4 = f.UD4;
    d.URLImage = f.Image;
    d.Instructions = f.Instructions;
    d.DrillTDM = static_cast<TDM>(f.Measure + 1);
    d.Lat = f.Unilateral ? tlUnilateral : tlBilateral;
}

QString DrillInformationHtml(const TDrill& d) {
    QString info;
    // Empty values produce no line at all; label and value are both escaped, so text in a field
    // can never become markup.
    const auto add = [&info](const QString& label, const QString& value, bool lineBreak) {
        if (value.isEmpty())
            return;
        info += label.toHtmlEscaped() + QStringLiteral(": ") + value.toHtmlEscaped();
        if (lineBreak)
            info += QStringLiteral("<br>");
    };
    add(QStringLiteral("Muscles"), d.Muscles, true);
    add(QStringLiteral("Equipment"), d.Equipment, true);
    add(QStringLiteral("Mov. Type"), d.TOM, true);
    const QString* uds[] = {&d.UD1, &d.UD2, &d.UD3, &d.UD4};
    // Classifications 14 to 17 are labelled with their current names.
    for (int i = 0; i < 4; ++i)
        add(ClassificationLabel(14 + i), *uds[i], true);
    // Line breaks of the instructions stay line breaks on the page.
    if (!d.Instructions.isEmpty())
        info += QStringLiteral("Instructions: ") +
                d.Instructions.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return info;
}

QString SelectorResultAdd(const QString& result, const QString& item) {
    return result.isEmpty() ? item : result + QStringLiteral(", ") + item;
}

QString SelectorResultRemove(const QString& result, const QString& item) {
    QString r = result;
    if (item.isEmpty())
        return r;
    // The order matters. Example: removing "B" from "A, B, C" matches ", B" and leaves "A, C";
    // removing "A" finds no ", A", then "A, " gives "B, C".
    r.remove(QStringLiteral(", ") + item);
    r.remove(item + QStringLiteral(", "));
    r.remove(item);
    return r;
}

QString SelectorDeleteQuestion(const QString& item) {
    return QStringLiteral("Do you really want to delete ") + item + QLatin1Char('?');
}

QString ClassificationNameMissingText() {
    return QStringLiteral("Please, provide a classification name");
}

bool ClassificationNameEditable(qint32 cid) {
    return cid >= 14 && cid <= 17;
}

QString CheckSelector(const QString& name) {
    return name.trimmed().isEmpty() ? ClassificationNameMissingText() : QString();
}

void ApplySelector(TDClass& c, const QString& name, const QStringList& items) {
    // The classification is stored from a copy, so if SaveClassification throws, c is left
    // unchanged.
    TDClass edited = c;
    if (ClassificationNameEditable(c.CID))
        edited.Name = name;
    edited.SubS = items;
    SaveClassification(edited);
    c = std::move(edited);
}

QString DrillImageDialogTitle() {
    return QStringLiteral("Assign image to an exercise");
}

QString DrillImageFilter() {
    return QStringLiteral("Images (*.gif *.bmp *.jpg *.jpeg *.png);;All Files (*)");
}
