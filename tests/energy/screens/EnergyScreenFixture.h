// A logged-in account (Ada, 60 kg on 15 June 2025) and the controls of a screen by name, for the
// offscreen tests of the bodyweight and goal screens.
#pragma once

#include "ScriptedDialogs.h"
#include "TestSupport.h"
#include "startup/Configurator.h"
#include "startup/Session.h"
#include "startup/Startup.h"
#include "startup/screens/UnitEdits.h"
#include "storage/DateTime.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <gtest/gtest.h>

class EnergyScreenTest : public ::testing::Test {
protected:
    TempDataFolder dir;
    FixedClock clock{2025, 6, 15};
    ScriptedDialogs dialogs;
    const double today = DateToDays(QDate(2025, 6, 15));

    void SetUp() override {
        ModuleStartup();
        Configurator().SetMetricSystem(msMetric);
        Configurator().SetEnergySystem(eCalories);
        TNewAccount a;
        a.Name = QStringLiteral("Ada");
        a.BirthDate = DateToDays(QDate(1990, 3, 1));
        a.HeightCm = 165;
        a.WeightKg = 60;
        a.Sex = sexFemale;
        CreateAccount(a);
    }
    void TearDown() override { ModuleShutdown(); }

    template <class T> static T* child(QDialog& d, const char* name) {
        T* w = d.findChild<T*>(QLatin1String(name));
        if (!w)
            ADD_FAILURE() << "no control " << name << " on " << d.objectName().toStdString();
        return w;
    }
    static void click(QDialog& d, const char* name) { child<QAbstractButton>(d, name)->click(); }
    static void type(QDialog& d, const char* name, const QString& text) {
        child<QLineEdit>(d, name)->setText(text);
    }
    // Types into a weight field as the user does (the field then counts as edited).
    static void typeWeight(QDialog& d, const char* name, const QString& text) {
        QLineEdit* e = child<TWeightEdit>(d, name)->Edit();
        e->setText(text);
        e->setModified(true);
    }
    // The dialog's result, or -1 while it is still open.
    static void markOpen(QDialog& d) { d.setResult(-1); }
};
