/*
 * Calculates body-fat percentage from either 3 or 7 skinfold measurements, chosen when the dialog
 * is built. Age and sex are prefilled from TCalcDefaults::Current(). The site labels depend on the
 * chosen sex, so relabel renames them whenever the sex changes. Calculate passes the raw texts to
 * CalculateSkinfoldBodyFat. It then shows either the first result line or the reported problem
 * against the matching field.
 */
#include "energy/screens/SkinfoldForm.h"

#include "energy/screens/CalculatorKit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFSkinfold::TFSkinfold(bool sevenSites, QWidget* parent) : QDialog(parent), fSeven(sevenSites) {
    setObjectName(sevenSites ? QStringLiteral("TFSkinfold7") : QStringLiteral("TFSkinfold3"));
    const QString heading =
        sevenSites ? QStringLiteral("Calculate body fat % using 7-site skinfold measurements")
                   : QStringLiteral("Calculate body fat % using 3-site skinfold measurements");
    setWindowTitle(heading);
    const TCalcDefaults defaults = TCalcDefaults::Current();

    auto* headingLabel = new QLabel(heading, this);
    headingLabel->setObjectName(QStringLiteral("headingLabel"));
    fAge = new QLineEdit(this);
    fAge->setObjectName(QStringLiteral("ageEdit"));
    fAge->setMaximumWidth(80);
    // A negative default age leaves the field blank.
    if (defaults.Age >= 0)
        fAge->setText(QString::number(defaults.Age));
    fSex = SexCombo(defaults.Sex, this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Age:"), WithUnit(fAge, QStringLiteral("years"), "ageUnit", this));
    form->addRow(QStringLiteral("&Sex:"), fSex);

    auto* sites = new QGroupBox(QStringLiteral("Skinfolds (mm)"), this);
    sites->setObjectName(QStringLiteral("skinfoldGroup"));
    auto* siteForm = new QFormLayout(sites);
    const int count = sevenSites ? 7 : 3;
    for (int i = 0; i < count; ++i) {
        auto* edit = new QLineEdit(sites);
        edit->setObjectName(QStringLiteral("skinfold%1Edit").arg(i + 1));
        edit->setMaximumWidth(80);
        // The labels start empty. relabel gives them their site names once all rows exist.
        auto* label = new QLabel(sites);
        label->setObjectName(QStringLiteral("skinfold%1Label").arg(i + 1));
        label->setBuddy(edit);
        siteForm->addRow(label, WithUnit(edit, QStringLiteral("mm"), "mmUnit", sites));
        fSites.push_back(edit);
        fSiteLabels.push_back(label);
    }
    auto* note = new QLabel(QStringLiteral("Note: 1 inch = 25.4 mm, 1 cm = 10 mm"), sites);
    note->setObjectName(QStringLiteral("noteLabel"));
    siteForm->addRow(note);
    relabel();

    fResult = ResultField("bodyFatResult", this);
    auto* resultForm = new QFormLayout;
    resultForm->addRow(QStringLiteral("Body Fat:"),
                       WithUnit(fResult, QStringLiteral("%"), "bodyFatUnit", this));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headingLabel);
    layout->addLayout(form);
    layout->addWidget(sites);
    layout->addLayout(resultForm);
    QPushButton* calc =
        CalculatorButtons(this, layout, QStringLiteral("&Calculate"), "calculateButton",
                          sevenSites ? kHelpTopic7 : kHelpTopic3);
    connect(calc, &QPushButton::clicked, this, &TFSkinfold::calculate);
    connect(fSex, &QComboBox::currentIndexChanged, this, &TFSkinfold::relabel);
}

void TFSkinfold::relabel() {
    // Label i gets the i-th site name for the current sex, followed by a colon.
    const QStringList names = SkinfoldSites(fSeven, fSex->currentIndex());
    for (size_t i = 0; i < fSiteLabels.size(); ++i)
        fSiteLabels[i]->setText(names[static_cast<int>(i)] + QLatin1Char(':'));
}

void TFSkinfold::calculate() {
    QStringList values;
    for (QLineEdit* e : fSites)
        values << e->text();
    const TCalcOutcome o =
        CalculateSkinfoldBodyFat(fSeven, fAge->text(), fSex->currentIndex(), values);
    if (o.Problem) {
        // The result is cleared only when the problem concerns the result itself. Other problems
        // leave the last result on screen.
        if (o.Problem->Field == TCalcField::Result)
            fResult->clear();
        // A skinfold problem points at its site's edit when its index is in range. Otherwise no
        // widget is given for it.
        QWidget* site = o.Problem->Field == TCalcField::Skinfold &&
                                o.Problem->Index < static_cast<int>(fSites.size())
                            ? fSites[static_cast<size_t>(o.Problem->Index)]
                            : nullptr;
        ShowCalcProblem(*o.Problem, {{TCalcField::Age, fAge}, {TCalcField::Skinfold, site}});
        return;
    }
    // On success the first result line holds the body-fat value.
    fResult->setText(o.Lines[0].Value);
}
