#include "widgets/HelpForm.h"

#include "base/DataFolder.h"
#include "widgets/HelpHook.h"
#include "widgets/ScreenKit.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

THelpForm::THelpForm(QWidget* parent) : QDialog(parent, Qt::Window) {
    setObjectName(QStringLiteral("THelpForm"));
    setWindowTitle(QStringLiteral("Halvora Help System"));
    setModal(false);
    // An open help window does not keep the program running once the main window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    fBack = NamedButton(QStringLiteral("&Back"), "backButton", this);
    fForward = NamedButton(QStringLiteral("&Forward"), "forwardButton", this);
    fPreview = NamedButton(QStringLiteral("Print Pre&view"), "printPreviewButton", this);
    fPrint = NamedButton(QStringLiteral("&Print"), "printButton", this);
    fBack->setToolTip(QStringLiteral("Back (Alt+Left)"));
    fForward->setToolTip(QStringLiteral("Forward (Alt+Right)"));

    fBrowser = new QTextBrowser(this);
    fBrowser->setObjectName(QStringLiteral("helpBrowser"));
    // Links are never followed by the viewer itself: FollowLink decides where they lead.
    fBrowser->setOpenLinks(false);
    fBrowser->setOpenExternalLinks(false);

    auto* commands = new QHBoxLayout;
    commands->addWidget(fBack);
    commands->addWidget(fForward);
    commands->addSpacing(16);
    commands->addWidget(fPreview);
    commands->addWidget(fPrint);
    commands->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(commands);
    layout->addWidget(fBrowser, 1);
    setTabOrder(fBack, fForward);
    setTabOrder(fForward, fPreview);
    setTabOrder(fPreview, fPrint);
    setTabOrder(fPrint, fBrowser);
    resize(760, 600);

    connect(fBack, &QPushButton::clicked, this, &THelpForm::Back);
    connect(fForward, &QPushButton::clicked, this, &THelpForm::Forward);
    connect(fPreview, &QPushButton::clicked, this, &THelpForm::PrintPreview);
    connect(fPrint, &QPushButton::clicked, this, &THelpForm::Print);
    connect(fBrowser, &QTextBrowser::anchorClicked, this, &THelpForm::FollowLink);
    auto* back = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    connect(back, &QShortcut::activated, this, &THelpForm::Back);
    auto* forward = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), this);
    connect(forward, &QShortcut::activated, this, &THelpForm::Forward);
    fBack->setEnabled(false);
    fForward->setEnabled(false);
}

void THelpForm::ShowTopic(int topic) {
    fState.ShowTopic(topic);
    show();
    raise();
    activateWindow();
    RenderPage();
    fBrowser->setFocus();
}

void THelpForm::RenderPage() {
    fBack->setEnabled(fState.CanGoBack());
    fForward->setEnabled(fState.CanGoForward());
    if (!fState.Render())
        return;
    // The page shown is the one written to help.htm; relative addresses resolve in the data
    // folder as they would from that file. Showing it from memory also covers a failed write.
    fBrowser->document()->setBaseUrl(QUrl::fromLocalFile(GetDataFolder()));
    fBrowser->setHtml(fState.Page());
}

void THelpForm::Back() {
    if (!fState.CanGoBack())
        return;
    fState.Back();
    RenderPage();
}

void THelpForm::Forward() {
    if (!fState.CanGoForward())
        return;
    fState.Forward();
    RenderPage();
}

void THelpForm::FollowLink(const QUrl& url) {
    const THelpLink link = fState.FollowLink(url.toString());
    switch (link.kind) {
    case THelpLinkKind::Topic:
        RenderPage();
        break;
    case THelpLinkKind::External:
        QDesktopServices::openUrl(url);
        break;
    case THelpLinkKind::Ignored:
        break;
    }
}

void THelpForm::PrintPreview() {
    print(TPrintMode::Preview);
}

void THelpForm::Print() {
    print(TPrintMode::Print);
}

void THelpForm::print(TPrintMode mode) {
    fPrinting = true;
    const QString title =
        fState.Title().isEmpty() ? QStringLiteral("Halvora Help System") : fState.Title();
    Dialogs().PrintHtml(title, fState.Page(), mode);
    fPrinting = false;
}

bool THelpForm::event(QEvent* e) {
    const bool result = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate)
        RenderPage();
    else if (e->type() == QEvent::WindowDeactivate && !fPrinting && isVisible())
        hide();
    return result;
}

// --- the desk ----------------------------------------------------------------------------------

THelpDesk::THelpDesk(QObject* parent) : QObject(parent) {
    SetHelpTopicHandler([this](int topic) { ShowTopic(topic); });
    qApp->installEventFilter(this);
}

THelpDesk::~THelpDesk() {
    qApp->removeEventFilter(this);
    SetHelpTopicHandler({});
    delete fForm.data();
}

THelpForm* THelpDesk::Form() {
    if (!fForm)
        fForm = new THelpForm;
    return fForm;
}

void THelpDesk::ShowTopic(int topic) {
    THelpForm* form = Form();
    // A modal screen blocks every window that is not its own; the help window is made a
    // transient of that screen so that it opens over it and takes input.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == form)
        modal = nullptr;
    form->winId();
    QWindow* owner = modal ? modal->window()->windowHandle() : nullptr;
    if (form->windowHandle()->transientParent() != owner)
        form->windowHandle()->setTransientParent(owner);
    form->ShowTopic(topic);
    if (form->windowHandle()->transientParent() != owner)
        form->windowHandle()->setTransientParent(owner);
}

bool THelpDesk::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || key->isAutoRepeat())
        return false;
    // A key press travels from the focus widget up to its window; act on its first stop only.
    auto* w = static_cast<QWidget*>(watched);
    QWidget* window = w->window();
    QWidget* focus = window->focusWidget();
    if (focus ? w != focus : w != window)
        return false;
    // F1 in the help window, or in a dialog it opened (its print preview), changes nothing.
    for (QWidget* p = window; p; p = p->parentWidget())
        if (p == fForm.data())
            return false;
    ShowTopic(HelpTopicOf(window));
    return false; // the window sees the key as usual
}
