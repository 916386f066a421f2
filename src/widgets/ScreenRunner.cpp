#include "widgets/ScreenRunner.h"

#include <QDialog>

namespace {
ScreenHook gHook;
}

int ExecScreen(QDialog& dialog) {
    return gHook ? gHook(dialog) : dialog.exec();
}

void SetScreenHook(ScreenHook hook) {
    gHook = std::move(hook);
}
