#include "widgets/UnitEdits.h"
#include "base/DialogService.h"
#include "storage/DateTime.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
// While one field shows its warning, the focus moves are not checks of the other fields: two
// fields holding bad text would otherwise pull the focus from each other for ever.
bool gWarningShown = false;
} // namespace

TUnitEdit::TUnitEdit(TUnitFieldLogic::Kind kind, QWidget* parent)
    : QWidget(parent), fLogic(kind), fEdit(new QLineEdit(this)), fUnitLabel(new QLabel(this)) {
    fEdit->setObjectName(QStringLiteral("edit"));
    fUnitLabel->setObjectName(QStringLiteral("unitLabel"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fEdit, 1);
    layout->addWidget(fUnitLabel);
    setFocusProxy(fEdit);
    fEdit->installEventFilter(this);
    fUnitLabel->setText(fLogic.UnitLabel());
    TConfigurator& live = Configurator();
    live.SubscribeMetric(this, [this] { onMetricChange(); });
    live.SubscribeFloating(this, [this] { onFloatingChange(); });
}

TUnitEdit::~TUnitEdit() {
    if (TConfigurator* live = ConfiguratorIfStarted())
        live->UnsubscribeEverywhere(this);
}

bool TUnitEdit::Check() {
    return runCheck(true);
}

bool TUnitEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fEdit && event->type() == QEvent::FocusOut && !gWarningShown)
        runCheck(false);
    return QWidget::eventFilter(watched, event);
}

bool TUnitEdit::runCheck(bool explicitCheck) {
    const TUnitFieldLogic::CheckResult r =
        fLogic.Check(fEdit->text(), fEdit->isModified(), explicitCheck);
    if (r.Redisplay)
        redisplay();
    if (!r.Message.isEmpty()) {
        gWarningShown = true;
        Dialogs().Warning(r.Message);
        gWarningShown = false;
        fEdit->setFocus();
    }
    return r.Valid;
}

void TUnitEdit::redisplay() {
    fEdit->setText(fLogic.DisplayText()); // clears the modified flag
}

void TUnitEdit::onMetricChange() {
    fUnitLabel->setText(fLogic.UnitLabel());
    onFloatingChange();
}

// A value typed but not yet checked has no metric value to convert; it is left as typed.
void TUnitEdit::onFloatingChange() {
    if (fLogic.Value() != -1)
        redisplay();
}

TWeightEdit::TWeightEdit(QWidget* parent) : TUnitEdit(TUnitFieldLogic::Weight, parent) {}

void TWeightEdit::SetWeight(double kg) {
    fLogic.SetValue(kg);
    redisplay();
}

TDistEdit::TDistEdit(QWidget* parent) : TUnitEdit(TUnitFieldLogic::Distance, parent) {}

void TDistEdit::SetDist(double cm) {
    fLogic.SetValue(cm);
    redisplay();
}

TTimeOfDay::TTimeOfDay(QWidget* parent) : QTimeEdit(parent) {
    // The designator is always AM/PM, whatever the user's language.
    setLocale(QLocale::c());
    applyFormat();
    Configurator().SubscribeTime(this, [this] { applyFormat(); });
}

TTimeOfDay::~TTimeOfDay() {
    if (TConfigurator* live = ConfiguratorIfStarted())
        live->UnsubscribeEverywhere(this);
}

double TTimeOfDay::DayTime() const {
    return TimeToDayFraction(time());
}

void TTimeOfDay::SetDayTime(double t) {
    setTime(DayFractionToTime(t));
}

void TTimeOfDay::applyFormat() {
    setDisplayFormat(TimeOfDayDisplayFormat(Configurator().TimeFormat()));
}
