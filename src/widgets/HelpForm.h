// The help window ("Halvora Help System") and the desk that serves help requests: the Help
// buttons of the screens and F1 in every window.
#pragma once

#include "base/DialogService.h"
#include "base/HelpSystem.h"

#include <QDialog>
#include <QPointer>

class QPushButton;
class QTextBrowser;
class QUrl;

class THelpForm : public QDialog {
    Q_OBJECT
public:
    explicit THelpForm(QWidget* parent = nullptr);

    // Shows topic `topic` with a fresh history; the window is shown, not modal.
    void ShowTopic(int topic);
    // The rendering run whenever the window becomes active: the history buttons follow the
    // position, and the page is made again when the topic changed.
    void RenderPage();

    // The window's commands.
    void Back();
    void Forward();
    void PrintPreview();
    void Print();
    // A link clicked in the page: topics stay inside, web and e-mail addresses go to the
    // platform, anything else is ignored.
    void FollowLink(const QUrl& url);

    const THelpState& State() const { return fState; }
    QTextBrowser* Browser() const { return fBrowser; }

protected:
    bool event(QEvent* e) override;

private:
    THelpState fState;
    QTextBrowser* fBrowser;
    QPushButton* fBack;
    QPushButton* fForward;
    QPushButton* fPreview;
    QPushButton* fPrint;
    // A print dialog of this window is open: losing the focus to it does not hide the window.
    bool fPrinting = false;

    void print(TPrintMode mode);
};

// Serves help while it lives: installs itself as the handler of help requests and watches F1
// in the whole application. The help window is made on first use and then reused.
class THelpDesk : public QObject {
    Q_OBJECT
public:
    explicit THelpDesk(QObject* parent = nullptr);
    ~THelpDesk() override;

    // Opens the help window at `topic`, over the modal screen that is open, if any.
    void ShowTopic(int topic);
    // The help window (made when needed).
    THelpForm* Form();

    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QPointer<THelpForm> fForm;
};
