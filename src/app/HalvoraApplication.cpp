#include "app/HalvoraApplication.h"

#include "startup/screens/ExceptionForm.h"

#include <QProxyStyle>
#include <cstdlib>

namespace {
// Tool tips appear after 150 ms.
class HalvoraStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == QStyle::SH_ToolTip_WakeUpDelay)
            return 150;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};
} // namespace

HalvoraApplication::HalvoraApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setStyle(new HalvoraStyle);
}

bool HalvoraApplication::notify(QObject* receiver, QEvent* event) {
    if (!fHandlerInstalled)
        return QApplication::notify(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        if (fReporting)
            std::abort(); // the report itself failed: nothing sensible is left to do
        fReporting = true;
        HandleUnexpectedError(receiver, e);
        fReporting = false;
    }
    return false;
}
