/*
 * GUI tests for the exercise dictionary screens: the list form, the exercise editor, the
 * classification selector and the exercise picker. Each test starts with three exercises saved and
 * the exercise file closed. ScreenScript queues callbacks that run, in order, on each modal dialog
 * a click opens. ScriptedDialogs records message texts and supplies the answers to confirmations
 * and file prompts. Controls are reached by object name through Control, Type and Click, and
 * results are checked both on screen and after reloading the dictionary from the file.
 */
#include "ScriptedDialogs.h"
#include "TestSupport.h"
#include "gui/ScreenDriver.h"
#include "training/screens/DrillEditForm.h"
#include "training/screens/DrillsForm.h"
#include "training/screens/SelectDrillForm.h"
#include "training/screens/SelectorForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QTreeWidget>

namespace {

class DrillScreensTest : public ::testing::Test {
protected:
    // Each test gets its own data folder, so files written by one test never reach another.
    TempDataFolder data;
    ScriptedDialogs dialogs;

    // The file is opened before saving the seed exercises and closed at the end, because the list
    // form is expected to open it itself.
    void SetUp() override {
        LoadExerciseDictionary();
        OpenExerciseFile();
        add(QStringLiteral("Squat"), QStringLiteral("Quads"), QStringLiteral("SQ"));
        add(QStringLiteral("Bench Press"), QStringLiteral("Chest"), QString());
        add(QStringLiteral("Deadlift"), QStringLiteral("Back"), QString());
        // Classification 11 is the list the muscles picker edits, seeded in this order: Chest,
        // Back, Quads.
        FindClassification(11)->SubS = {QStringLiteral("Chest"), QStringLiteral("Back"),
                                        QStringLiteral("Quads")};
        SaveClassification(*FindClassification(11));
        CloseExerciseFile();
    }
    void TearDown() override {
        if (ExerciseFileOpen())
            CloseExerciseFile();
        FreeExerciseDictionary();
    }

    // Saves the exercise to the file, then hands ownership to the dictionary. Every seed is
    // measured by weight, which the editor shows as measure0.
    static void add(const QString& name, const QString& muscles, const QString& shorter) {
        auto d = std::make_unique<TDrill>();
        d->Name = name;
        d->Muscles = muscles;
        d->ShorterName = shorter;
        d->DrillTDM = tdmWeight;
        SaveExercise(*d);
        AddExercise(std::move(d));
    }

    // A new start of the program: the dictionary as the file holds it.
    static void reload() {
        FreeExerciseDictionary();
        LoadExerciseDictionary();
    }

    // Gives an empty list if the form has no drillList.
    static QStringList names(QDialog& d) {
        QStringList out;
        QTreeWidget* list = Control<QTreeWidget>(d, "drillList");
        for (int i = 0; list && i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(0);
        return out;
    }
    // Clears the selection first, then selects every row whose first column matches.
    static void selectRow(QDialog& d, const QString& name) {
        QTreeWidget* list = Control<QTreeWidget>(d, "drillList");
        list->clearSelection();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == name)
                list->topLevelItem(i)->setSelected(true);
    }
    static bool enabled(QDialog& d, const char* name) {
        return Control<QPushButton>(d, name)->isEnabled();
    }
    // Linear search by exact name; returns nullptr when nothing matches.
    static TDrill* named(const QString& name) {
        for (const auto& d : Exercises())
            if (d->Name == name)
                return d.get();
        return nullptr;
    }
    static QListWidget* items(QDialog& d) { return Control<QListWidget>(d, "itemList"); }
    // Sends a focus-out directly so the form's on-leave check runs without moving real focus.
    static void leave(QWidget& field) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&field, &out);
    }
};

} // namespace

TEST_F(DrillScreensTest, NewEditCopyAndDeleteReachTheFile) {
    ScreenScript script;
    TFDrills d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Dictionary of Exercises"));
    EXPECT_TRUE(ExerciseFileOpen());
    // The list starts sorted by name, with all row-acting buttons disabled until a row is
    // selected.
    EXPECT_EQ(names(d), QStringList({"Bench Press", "Deadlift", "Squat"}));
    for (const char* b : {"editButton", "editCopyButton", "deleteButton"})
        EXPECT_FALSE(enabled(d, b)) << b;

    // New: the editor starts with "A new exercise" and refuses OK without a measure.
    script.then([this](QDialog& e) {
        EXPECT_EQ(Control<QLineEdit>(e, "nameEdit")->text(), QStringLiteral("A new exercise"));
        // Name and muscles are expected to be trimmed, while the movement text is kept with its
        // spaces.
        Type(e, "nameEdit", QStringLiteral("  Pull Up "));
        Type(e, "musclesEdit", QStringLiteral(" Lats "));
        Type(e, "movementEdit", QStringLiteral(" Pull "));
        Control<QPlainTextEdit>(e, "instructionsEdit")->setPlainText(QStringLiteral("Hang\nPull"));
        // The first OK is refused with a message because no measure is chosen. The second succeeds
        // with measure1 (reps) and unilateral set.
        Click(e, "okButton");
        EXPECT_EQ(dialogs.last(),
                  QStringLiteral("Please, classify the exercise according to how it is measured"));
        EXPECT_NE(e.result(), QDialog::Accepted);
        Control<QRadioButton>(e, "measure1")->setChecked(true);
        Control<QCheckBox>(e, "unilateralCheck")->setChecked(true);
        Click(e, "okButton");
    });
    // The new exercise is added at the end of the list rather than sorted into place.
    Click(d, "newButton");
    EXPECT_EQ(names(d), QStringList({"Bench Press", "Deadlift", "Squat", "Pull Up"}));
    TDrill* pull = named(QStringLiteral("Pull Up"));
    ASSERT_NE(pull, nullptr);
    EXPECT_GE(pull->DID, kFirstExerciseID);
    EXPECT_EQ(pull->Muscles, QStringLiteral("Lats"));
    EXPECT_EQ(pull->TOM, QStringLiteral(" Pull "));
    EXPECT_EQ(pull->DrillTDM, tdmReps);
    EXPECT_EQ(pull->Lat, tlUnilateral);
    EXPECT_TRUE(enabled(d, "editButton")); // the new exercise is selected

    // Edit keeps the object and its place.
    TDrill* squat = named(QStringLiteral("Squat"));
    const qint32 squatID = squat->DID;
    selectRow(d, QStringLiteral("Squat"));
    EXPECT_TRUE(enabled(d, "deleteButton"));
    script.then([](QDialog& e) {
        EXPECT_EQ(Control<QLineEdit>(e, "nameEdit")->text(), QStringLiteral("Squat"));
        EXPECT_TRUE(Control<QRadioButton>(e, "measure0")->isChecked());
        Type(e, "nameEdit", QStringLiteral("Back Squat"));
        Type(e, "equipmentEdit", QStringLiteral("Barbell"));
        Click(e, "okButton");
    });
    Click(d, "editButton");
    // Editing changes the same TDrill object in place and keeps its DID and its row.
    EXPECT_EQ(named(QStringLiteral("Back Squat")), squat);
    EXPECT_EQ(squat->DID, squatID);
    EXPECT_EQ(names(d), QStringList({"Bench Press", "Deadlift", "Back Squat", "Pull Up"}));

    // Edit a Copy proposes "A Copy of" and adds a second exercise.
    selectRow(d, QStringLiteral("Back Squat"));
    script.then([](QDialog& e) {
        EXPECT_EQ(Control<QLineEdit>(e, "nameEdit")->text(),
                  QStringLiteral("A Copy of Back Squat"));
        EXPECT_EQ(Control<QLineEdit>(e, "equipmentEdit")->text(), QStringLiteral("Barbell"));
        Click(e, "okButton");
    });
    Click(d, "editCopyButton");
    TDrill* copy = named(QStringLiteral("A Copy of Back Squat"));
    ASSERT_NE(copy, nullptr);
    // The copy is a separate exercise with its own DID and the copied equipment.
    EXPECT_NE(copy->DID, squatID);
    EXPECT_EQ(copy->Equipment, QStringLiteral("Barbell"));

    // Cancel changes nothing.
    selectRow(d, QStringLiteral("Deadlift"));
    script.then([](QDialog& e) {
        Type(e, "nameEdit", QStringLiteral("Changed"));
        Click(e, "cancelButton");
    });
    Click(d, "editButton");
    // Cancel leaves the name unchanged.
    EXPECT_NE(named(QStringLiteral("Deadlift")), nullptr);

    // Delete asks; No keeps, Yes removes from the list and keeps resolving the DID.
    const qint32 deadliftID = named(QStringLiteral("Deadlift"))->DID;
    // The first confirmation is answered No and the second Yes.
    dialogs.answer(false);
    Click(d, "deleteButton");
    EXPECT_EQ(dialogs.last(), QStringLiteral("Do you really want to delete Deadlift?"));
    EXPECT_TRUE(names(d).contains(QStringLiteral("Deadlift")));
    selectRow(d, QStringLiteral("Deadlift"));
    dialogs.answer(true);
    Click(d, "deleteButton");
    EXPECT_FALSE(names(d).contains(QStringLiteral("Deadlift")));
    // A deleted exercise leaves the list but FindExercise still resolves its DID.
    EXPECT_EQ(FindExercise(deadliftID)->Name, QStringLiteral("Deadlift"));
    EXPECT_TRUE(script.done());

    Click(d, "okButton");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // OK on the list form closes the exercise file.
    EXPECT_FALSE(ExerciseFileOpen());

    reload();
    QStringList active;
    for (const auto& e : Exercises())
        active << e->Name;
    // After a reload the active list is sorted by name and leaves out Deadlift. FindExercise still
    // finds Deadlift, with Deleted set.
    EXPECT_EQ(active,
              QStringList({"A Copy of Back Squat", "Back Squat", "Bench Press", "Pull Up"}));
    EXPECT_EQ(FindExercise(squatID)->Equipment, QStringLiteral("Barbell"));
    ASSERT_NE(FindExercise(deadliftID), nullptr);
    EXPECT_TRUE(FindExercise(deadliftID)->Deleted);
    EXPECT_EQ(named(QStringLiteral("Pull Up"))->Instructions, QStringLiteral("Hang\nPull"));
}

TEST_F(DrillScreensTest, EditorWarnsAboutEmptyAndTakenNames) {
    OpenExerciseFile();
    TDrill d;
    // Starts from the default name a new exercise gets.
    d.Name = NewDrillName();
    TAEDrillForm e(d);
    EXPECT_EQ(e.windowTitle(), QStringLiteral("Exercise Editor..."));
    // A measure is chosen so the measure rule is met and only the name rules are under test.
    Control<QRadioButton>(e, "measure2")->setChecked(true);

    // Leaving the name empty warns at once; OK refuses an empty name too.
    QLineEdit* name = Control<QLineEdit>(e, "nameEdit");
    // The editor is shown because leaving a field only counts while the screen is up.
    e.show();
    name->setText(QStringLiteral("   "));
    leave(*name);
    // Leaving the blank name raises exactly one message.
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Please, enter a name for the exercise")});
    dialogs.clear();
    Click(e, "okButton");
    EXPECT_EQ(dialogs.last(), QStringLiteral("Please, enter a name for the exercise"));
    EXPECT_NE(e.result(), QDialog::Accepted);

    // Names differing in case and spaces are the same exercise.
    name->setText(QStringLiteral("bench  press "));
    Click(e, "okButton");
    EXPECT_EQ(dialogs.last(),
              QStringLiteral("This exercise has been already added to the dictionary!"));
    EXPECT_NE(e.result(), QDialog::Accepted);
    // A refused OK writes nothing back: the exercise keeps DID -1 and its default name.
    EXPECT_EQ(d.DID, -1);
    EXPECT_EQ(d.Name, NewDrillName());

    // The user-defined fields carry their classification's names.
    FindClassification(14)->Name = QStringLiteral("Grip");
    TAEDrillForm relabelled(d);
    QStringList labels;
    for (QLabel* l : relabelled.findChildren<QLabel*>())
        labels << l->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Grip")));
    e.hide();
}

TEST_F(DrillScreensTest, EditorPreviewEscapesAndImageIsBrowsed) {
    // Works on a copy of the first exercise, so typing into the editor changes nothing in the
    // dictionary.
    TDrill d = *Exercises().front();
    TAEDrillForm e(d);
    Type(e, "nameEdit", QStringLiteral("<i>Curl</i>"));
    // The next file prompt returns this path. The recorded text is the prompt's caption.
    dialogs.answerFile(QStringLiteral("/pics/curl.png"));
    Click(e, "imageBrowseButton");
    EXPECT_EQ(dialogs.last(), QStringLiteral("Assign image to an exercise"));
    EXPECT_EQ(Control<QLineEdit>(e, "imageEdit")->text(), QStringLiteral("/pics/curl.png"));

    ScreenScript script;
    QString shown;
    // Reads the preview as plain text, then rejects the dialog so the click returns.
    script.then([&shown](QDialog& v) {
        shown = Control<QTextBrowser>(v, "reportBrowser")->toPlainText();
        v.reject();
    });
    Click(e, "previewButton");
    // The literal tags appear in the plain text because the report HTML escapes the name; only the
    // image tag is real markup.
    EXPECT_TRUE(shown.contains(QStringLiteral("<i>Curl</i>"))) << shown.toStdString();
    EXPECT_TRUE(e.PreviewReport().Html().contains(QStringLiteral("&lt;i&gt;Curl&lt;/i&gt;")));
    EXPECT_TRUE(e.PreviewReport().Html().contains(QStringLiteral("<img src=\"/pics/curl.png\">")));
    Type(e, "imageEdit", QString());
    // With no image path the image cell reads N/A.
    EXPECT_TRUE(e.PreviewReport().Html().contains(QStringLiteral("<td>N/A</td>")));
}

TEST_F(DrillScreensTest, SelectorCommandsBuildTheResultAndStoreTheList) {
    ScreenScript script;
    TFDrills d;
    script.then([this](QDialog& s) {
        EXPECT_EQ(s.windowTitle(), QStringLiteral("Selector"));
        // The muscles classification is built in, so its name cannot be edited here.
        EXPECT_TRUE(Control<QLineEdit>(s, "classificationEdit")->isReadOnly());
        QListWidget* list = items(s);
        ASSERT_EQ(list->count(), 3);
        EXPECT_FALSE(Control<QPushButton>(s, "upButton")->isEnabled());
        list->item(0)->setSelected(true); // Chest
        list->item(2)->setSelected(true); // Quads
        // The result joins the selected items in list order with ", ". Edit needs exactly one
        // selected item.
        EXPECT_EQ(Control<QLineEdit>(s, "resultEdit")->text(), QStringLiteral("Chest, Quads"));
        EXPECT_FALSE(Control<QPushButton>(s, "editButton")->isEnabled());
        list->item(0)->setSelected(false);
        EXPECT_EQ(Control<QLineEdit>(s, "resultEdit")->text(), QStringLiteral("Quads"));

        // Up moves the selected items, the first one stays; Down from the bottom up.
        list->item(0)->setSelected(true);
        // With Chest and Quads selected, Chest is already first and stays, and Quads moves up one:
        // Chest, Quads, Back. Both stay selected.
        Click(s, "upButton");
        QStringList order;
        for (int i = 0; i < list->count(); ++i)
            order << list->item(i)->text();
        EXPECT_EQ(order, QStringList({"Chest", "Quads", "Back"}));
        EXPECT_TRUE(list->item(0)->isSelected());
        EXPECT_TRUE(list->item(1)->isSelected());
        list->clearSelection();
        EXPECT_TRUE(Control<QLineEdit>(s, "resultEdit")->text().isEmpty());
        list->item(0)->setSelected(true);
        // Moving Chest down gives Quads, Chest, Back, and Chest stays selected.
        Click(s, "downButton");
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("Chest"));
        EXPECT_TRUE(list->item(1)->isSelected());

        // New adds "new..."; an edit ending empty brings the old text back, else sets Result.
        Click(s, "newButton");
        ASSERT_EQ(list->count(), 4);
        QListWidgetItem* added = list->item(3);
        EXPECT_EQ(added->text(), QStringLiteral("new..."));
        // A blank edit is undone, restoring "new...". A real edit becomes the result.
        added->setText(QStringLiteral("  "));
        EXPECT_EQ(added->text(), QStringLiteral("new..."));
        added->setText(QStringLiteral("Glutes"));
        EXPECT_EQ(Control<QLineEdit>(s, "resultEdit")->text(), QStringLiteral("Glutes"));

        // Delete asks with the first selected item and removes all selected.
        list->clearSelection();
        list->item(0)->setSelected(true);
        list->item(2)->setSelected(true);
        dialogs.answer(true);
        // Quads and Back are selected. The confirmation names only Quads, yet both are removed,
        // leaving Chest, Glutes and an empty result.
        Click(s, "deleteButton");
        EXPECT_EQ(dialogs.last(), QStringLiteral("Do you really want to delete Quads?"));
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("Chest"));
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("Glutes"));
        EXPECT_TRUE(Control<QLineEdit>(s, "resultEdit")->text().isEmpty());
        list->item(1)->setSelected(true);
        Click(s, "okButton");
    });
    Click(d, "musclesPicker");
    // The picked item becomes the muscles filter. No exercise lists Glutes, so no rows remain.
    EXPECT_EQ(Control<QLineEdit>(d, "musclesFilter")->text(), QStringLiteral("Glutes"));
    EXPECT_TRUE(names(d).isEmpty());

    // A user-defined classification may be renamed, never to nothing; Cancel changes nothing.
    script.then([this](QDialog& s) {
        QLineEdit* name = Control<QLineEdit>(s, "classificationEdit");
        EXPECT_FALSE(name->isReadOnly());
        // A user-defined classification's name is editable and starts as "User Defined #2".
        EXPECT_EQ(name->text(), QStringLiteral("User Defined #2"));
        s.show(); // leaving a field counts while the screen is up
        name->setText(QString());
        leave(*name);
        EXPECT_EQ(dialogs.last(), QStringLiteral("Please, provide a classification name"));
        dialogs.clear();
        Click(s, "okButton");
        EXPECT_EQ(dialogs.last(), QStringLiteral("Please, provide a classification name"));
        EXPECT_NE(s.result(), QDialog::Accepted);
        name->setText(QStringLiteral("Grip"));
        // The added item is not selected, so the result stays empty and the ud2 filter is left
        // unchanged.
        Click(s, "newButton");
        Click(s, "okButton");
    });
    Click(d, "ud2Picker");
    EXPECT_EQ(Control<QLineEdit>(d, "ud2Filter")->text(), QString()); // empty Result: no change
    QStringList labels;
    for (QLabel* l : d.findChildren<QLabel*>())
        labels << l->text();
    // The new classification name reaches the list form's labels.
    EXPECT_TRUE(labels.contains(QStringLiteral("Grip")));

    script.then([](QDialog& s) {
        items(s)->item(0)->setSelected(true);
        Control<QLineEdit>(s, "classificationEdit")->setText(QStringLiteral("Other"));
        Click(s, "cancelButton");
    });
    Click(d, "ud2Picker");
    EXPECT_TRUE(script.done());
    // Cancel drops both the selection and the rename to "Other".
    EXPECT_EQ(FindClassification(15)->Name, QStringLiteral("Grip"));
    Click(d, "okButton");

    reload();
    // The reloaded file holds the selector's edits: the muscles list Chest, Glutes, and
    // classification 15's name and its new item.
    EXPECT_EQ(FindClassification(11)->SubS, QStringList({"Chest", "Glutes"}));
    EXPECT_EQ(FindClassification(15)->Name, QStringLiteral("Grip"));
    EXPECT_EQ(FindClassification(15)->SubS, QStringList{QStringLiteral("new...")});
}

TEST_F(DrillScreensTest, FiltersMatchWordsOfNameOrShorterName) {
    TFDrills d;
    const struct {
        const char* field;
        const char* text;
        QStringList listed;
    } cases[] = {
        {"nameFilter", "press bench", {"Bench Press"}},
        {"nameFilter", "sq", {"Squat"}},
        {"nameFilter", "", {"Bench Press", "Deadlift", "Squat"}},
        {"musclesFilter", "ches", {"Bench Press"}},
        {"equipmentFilter", "bar", {}},
    };
    for (const auto& c : cases) {
        Type(d, c.field, QString::fromUtf8(c.text));
        EXPECT_EQ(names(d), c.listed) << c.field << " " << c.text;
        // Clears the field after each case so filters from different cases never combine.
        Type(d, c.field, QString());
    }
}

TEST_F(DrillScreensTest, PickerReturnsTheSelectedExercise) {
    ScreenScript script;
    script.then([](QDialog& p) {
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Select Exercise"));
        EXPECT_EQ(Control<QLabel>(p, "captionLabel")->text(),
                  QStringLiteral("Select exercise. Use filters below to search"));
        // OK stays disabled until a row is selected.
        EXPECT_FALSE(Control<QPushButton>(p, "okButton")->isEnabled());
        Type(p, "nameFilter", QStringLiteral("dead"));
        EXPECT_EQ(names(p), QStringList{QStringLiteral("Deadlift")});
        selectRow(p, QStringLiteral("Deadlift"));
        EXPECT_TRUE(Control<QPushButton>(p, "okButton")->isEnabled());
        Click(p, "okButton");
    });
    // OK returns the selected exercise's DID.
    EXPECT_EQ(SelectExercise(nullptr), named(QStringLiteral("Deadlift"))->DID);

    script.then([](QDialog& p) {
        EXPECT_EQ(names(p).size(), 3); // the filters start cleared
        selectRow(p, QStringLiteral("Squat"));
        Click(p, "cancelButton");
    });
    // Cancel returns -1, even with a row selected.
    EXPECT_EQ(SelectExercise(nullptr), -1);

    // Double-clicking a row acts as OK.
    script.then([](QDialog& p) {
        QTreeWidget* list = Control<QTreeWidget>(p, "drillList");
        selectRow(p, QStringLiteral("Squat"));
        // Emitting the double-click signal directly stands in for the mouse.
        Q_EMIT list->itemDoubleClicked(list->selectedItems().front(), 0);
    });
    EXPECT_EQ(SelectExercise(nullptr), named(QStringLiteral("Squat"))->DID);
    EXPECT_TRUE(script.done());
}
