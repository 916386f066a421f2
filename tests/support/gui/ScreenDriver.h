// Drives screens offscreen: finds controls by object name, types and clicks, and plays a script
// of steps for the modal screens that a screen opens.
#pragma once

#include "widgets/ScreenRunner.h"
#include "widgets/UnitEdits.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QStringList>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

template <class T> T* Control(QWidget& screen, const char* name) {
    T* w = screen.findChild<T*>(QLatin1String(name));
    if (!w)
        ADD_FAILURE() << "no control " << name << " on " << screen.objectName().toStdString();
    return w;
}

inline void Click(QWidget& screen, const char* name) {
    Control<QAbstractButton>(screen, name)->click();
}

inline void Type(QWidget& screen, const char* name, const QString& text) {
    Control<QLineEdit>(screen, name)->setText(text);
}

// Types into a weight field as the user does (the field then counts as edited).
inline void TypeWeight(QWidget& screen, const char* name, const QString& text) {
    QLineEdit* e = Control<TWeightEdit>(screen, name)->Edit();
    e->setText(text);
    e->setModified(true);
}

// Plays the modal screens that the code under test opens, one scripted step per screen; the
// step drives the screen and its result is what the screen returns.
class ScreenScript {
public:
    using Step = std::function<void(QDialog&)>;
    ScreenScript() {
        SetScreenHook([this](QDialog& d) {
            if (fSteps.empty()) {
                ADD_FAILURE() << "unexpected screen " << d.objectName().toStdString();
                return int(QDialog::Rejected);
            }
            Step step = std::move(fSteps.front());
            fSteps.pop_front();
            opened << d.objectName();
            step(d);
            return d.result();
        });
    }
    ~ScreenScript() { SetScreenHook({}); }
    void then(Step s) { fSteps.push_back(std::move(s)); }
    bool done() const { return fSteps.empty(); }
    QStringList opened;

private:
    std::deque<Step> fSteps;
};
