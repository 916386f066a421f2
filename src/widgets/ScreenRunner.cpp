#include "widgets/ScreenRunner.h"

#include <QDialog>
#include <QLayout>
#include <QScreen>

namespace {
ScreenHook gHook;

// Centres a dialog on the window it belongs to (kept on that window's screen). Done here rather
// than left to the dialog's first showing, so that a screen opened while its owner is still being
// placed (the first screens at start-up) is centred all the same.
void centreOnOwner(QDialog& dialog) {
    QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible() || dialog.isVisible())
        return;
    if (!dialog.testAttribute(Qt::WA_Resized))
        dialog.adjustSize(); // as the first showing would
    if (dialog.layout())
        dialog.layout()->activate(); // the size it settles on
    QRect r(QPoint(0, 0), dialog.size());
    r.moveCenter(owner->frameGeometry().center());
    if (QScreen* screen = owner->screen()) {
        const QRect avail = screen->availableGeometry();
        r.moveLeft(qBound(avail.left(), r.left(), qMax(avail.left(), avail.right() - r.width())));
        r.moveTop(qBound(avail.top(), r.top(), qMax(avail.top(), avail.bottom() - r.height())));
    }
    dialog.move(r.topLeft());
}
} // namespace

int ExecScreen(QDialog& dialog) {
    centreOnOwner(dialog);
    return gHook ? gHook(dialog) : dialog.exec();
}

void SetScreenHook(ScreenHook hook) {
    gHook = std::move(hook);
}
