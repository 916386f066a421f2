/*
 * Builds small widgets for screens. One is a named push button that Enter does not press unless
 * the screen makes it the default. The other is a check box row whose separate word-wrapped label
 * toggles the box on a left click. WrappedCheckBox returns the row for layout and hands the inner
 * box back through its out-parameter.
 */
#include "widgets/ScreenKit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {
// The text of a wrapped check box: a click toggles its box, as a click on a check box's own text
// does.
class TCheckLabel : public QLabel {
public:
    TCheckLabel(const QString& text, QCheckBox* box, QWidget* parent)
        : QLabel(text, parent), fBox(box) {
        setWordWrap(true);
        setBuddy(box);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        // The release must be a left click that ends inside the label, so dragging off cancels it.
        // A disabled box is left unchanged.
        if (e->button() == Qt::LeftButton && fBox->isEnabled() && rect().contains(e->pos())) {
            fBox->setFocus(Qt::MouseFocusReason);
            fBox->click();
        }
        QLabel::mouseReleaseEvent(e);
    }

private:
    QCheckBox* fBox;
};
} // namespace

QPushButton* NamedButton(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QWidget* WrappedCheckBox(const QString& text, const char* name, QWidget* parent, QCheckBox** box) {
    auto* row = new QWidget(parent);
    auto* check = new QCheckBox(row);
    check->setObjectName(QLatin1String(name));
    check->setAccessibleName(text);
    auto* label = new TCheckLabel(text, check, row);
    label->setObjectName(QLatin1String(name) + QStringLiteral("Label"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Top alignment keeps the box beside the first line when the label wraps onto several lines.
    layout->addWidget(check, 0, Qt::AlignTop);
    layout->addWidget(label, 1);
    *box = check;
    return row;
}
