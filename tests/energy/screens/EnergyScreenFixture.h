// A logged-in account (Ada, 60 kg on 15 June 2025) and the controls of a screen by name, for the
// offscreen tests of the bodyweight and goal screens.
#pragma once

#include "ScriptedDialogs.h"
#include "TestAccount.h"
#include "gui/ScreenDriver.h"
#include "base/Configurator.h"

class EnergyScreenTest : public LoggedInTest {
protected:
    ScriptedDialogs dialogs;
    const double today = DateToDays(QDate(2025, 6, 15));

    void SetUp() override {
        StartModules();
        Configurator().SetMetricSystem(msMetric);
        Configurator().SetEnergySystem(eCalories);
        user = CreateAccount(TestAccount());
    }

    template <class T> static T* child(QDialog& d, const char* name) { return Control<T>(d, name); }
    static void click(QDialog& d, const char* name) { Click(d, name); }
    static void type(QDialog& d, const char* name, const QString& text) { Type(d, name, text); }
    static void typeWeight(QDialog& d, const char* name, const QString& text) {
        TypeWeight(d, name, text);
    }
    // The dialog's result, or -1 while it is still open.
    static void markOpen(QDialog& d) { d.setResult(-1); }
};
