/*
 * Shared building blocks for the calculator screens. THeightFields shows one cm edit or a feet and
 * inches pair, depending on the metric setting read at construction. It reads and writes heights
 * through THeightText and maps each TCalcField height key to an edit. Small factories make the sex
 * combo, the read-only result fields, field-plus-unit rows and the bottom button row.
 * ShowCalcProblem shows a refusal and focuses its field. TCalcDefaults::Current collects the
 * current user's height, age, sex and latest weight, using -1 for anything unavailable.
 */
#include "energy/screens/CalculatorKit.h"

#include "accounts/UsersData.h"
#include "base/Configurator.h"
#include "base/DialogService.h"
#include "energy/CalorieStat.h"
#include "storage/Errors.h"
#include "storage/PData.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

THeightFields::THeightFields(QWidget* parent)
    : QWidget(parent), fMetric(Configurator().MetricSystem() == msMetric) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Adds an edit and its unit label to the row and returns the edit.
    const auto field = [this, row](const char* name, const char* unit, const char* unitName) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaximumWidth(80);
        auto* l = new QLabel(QLatin1String(unit), this);
        l->setObjectName(QLatin1String(unitName));
        row->addWidget(e);
        row->addWidget(l);
        return e;
    };
    if (fMetric) {
        fCm = field("heightCmEdit", "cm", "heightCmLabel");
        // The focus proxy sends focus given to the whole widget (for example through a form
        // label's mnemonic) to the first edit.
        setFocusProxy(fCm);
    } else {
        fFt = field("heightFtEdit", "ft", "heightFtLabel");
        fIn = field("heightInEdit", "in", "heightInLabel");
        setFocusProxy(fFt);
    }
    row->addStretch(1);
}

// Only the strings for the current system are filled; the others keep THeightText's defaults.
THeightText THeightFields::Text() const {
    THeightText t;
    t.Metric = fMetric;
    if (fMetric) {
        t.Cm = fCm->text();
    } else {
        t.Ft = fFt->text();
        t.In = fIn->text();
    }
    return t;
}

void THeightFields::SetHeight(double cm) {
    // HeightForDisplay turns centimetres into text for the current unit system.
    const THeightText t = HeightForDisplay(cm, fMetric);
    if (fMetric) {
        fCm->setText(t.Cm);
    } else {
        fFt->setText(t.Ft);
        fIn->setText(t.In);
    }
}

QLineEdit* THeightFields::Field(THeightField f) const {
    if (fMetric)
        return fCm;
    // In imperial mode, In selects the inches edit, and any other key, including Cm, selects the
    // feet edit.
    return f == THeightField::In ? fIn : fFt;
}

QComboBox* SexCombo(int sex, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QStringLiteral("sexCombo"));
    c->addItems({QStringLiteral("Male"), QStringLiteral("Female")});
    // Any value other than 1 selects Male.
    c->setCurrentIndex(sex == 1 ? 1 : 0);
    return c;
}

QLineEdit* ResultField(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    // ClickFocus keeps the result out of the Tab order while still letting the user click into it
    // to select text.
    e->setFocusPolicy(Qt::ClickFocus);
    e->setMaximumWidth(120);
    return e;
}

QWidget* WithUnit(QWidget* field, const QString& unit, const char* unitName, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    // The field is reparented into the new box, so the caller places the returned box rather than
    // the field.
    field->setParent(box);
    row->addWidget(field);
    auto* l = new QLabel(unit, box);
    l->setObjectName(QLatin1String(unitName));
    row->addWidget(l);
    row->addStretch(1);
    box->setFocusProxy(field);
    return box;
}

QPushButton* CalculatorButtons(QDialog* screen, QVBoxLayout* layout, const QString& action,
                               const char* actionName, int helpTopic) {
    QPushButton* act = NamedButton(action, actionName, screen);
    // The action button is the default, so Enter triggers it.
    act->setDefault(true);
    QPushButton* ok = NamedButton(QStringLiteral("OK"), "okButton", screen);
    QPushButton* help = NamedButton(QStringLiteral("Help"), "helpButton", screen);
    auto* row = new QHBoxLayout;
    row->addWidget(act);
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(help);
    layout->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, screen, &QDialog::accept);
    QObject::connect(help, &QPushButton::clicked, screen,
                     [helpTopic] { ShowHelpTopic(helpTopic); });
    // The screen also records its help topic in the "helpTopic" property, as the bodyweight log
    // does for itself.
    screen->setProperty("helpTopic", helpTopic);
    return act;
}

void ShowCalcProblem(const TCalcProblem& problem, const std::map<TCalcField, QWidget*>& fields) {
    Dialogs().Warning(problem.Message);
    const auto it = fields.find(problem.Field);
    // If the field is not in the map, or its widget is null, only the warning is shown.
    if (it != fields.end() && it->second)
        it->second->setFocus();
}

TCalcDefaults TCalcDefaults::Current() {
    TCalcDefaults d;
    if (const TUser* u = CurrentUser()) {
        // A stored height outside (0, 10000] becomes -1.
        d.HeightCm = u->UHeight > 0 && u->UHeight <= 10000 ? u->UHeight : -1;
        d.Age = u->GetUserAge();
        d.Sex = u->USex == sexFemale ? 1 : 0;
        try {
            // The weight is read only while the user collections are open, and it is kept only
            // within (0, 1000]. For example, 0 or 1200 both give -1.
            const double w = UserCollectionsOpen() ? GetCurrentWeight() : -1;
            d.WeightKg = w > 0 && w <= 1000 ? w : -1;
        } catch (const EHalvoraError&) {
            // An unreadable weigh-in leaves the weight field empty.
        }
    }
    return d;
}
