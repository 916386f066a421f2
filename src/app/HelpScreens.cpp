/*
 * Builds the two Help-menu dialogs entirely in code. One is a column of three hint lines with
 * mouse-selectable text. The other is a raised panel with the product name, version and support
 * address inside a borderless dialog. Both take their only button from okButton, which accepts the
 * dialog. Both fix their size to the layout's size hint, so neither can be resized.
 */
#include "app/HelpScreens.h"

#include "base/StringResources.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The button is parented to the dialog, and the dialog closes with an accepted result when it is
// clicked; the object name lets it be found by name.
QDialogButtonBox* okButton(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    return buttons;
}
} // namespace

TFAskQuestion::TFAskQuestion(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFAskQuestion"));
    setWindowTitle(QStringLiteral("Ask us a question."));
    // The topic number is attached as a dynamic property on the dialog rather than as a member.
    setProperty("helpTopic", kHelpTopic);
    auto* layout = new QVBoxLayout(this);
    const QString lines[] = {
        QStringLiteral("1. Read the frequently asked questions FAQ menu "),
        QStringLiteral("2. Click the Help button or press the F1 key in a screen"),
        QStringLiteral("3. E-mail your question to %1").arg(QLatin1String(kSupportAddress)),
    };
    // The bound 3 matches the size of lines; labels are named hint1Label to hint3Label, counting
    // from 1.
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(lines[i], this);
        label->setObjectName(QStringLiteral("hint%1Label").arg(i + 1));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(label);
    }
    layout->addSpacing(8);
    layout->addWidget(okButton(this));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Without a title bar, the raised QFrame below is what draws the dialog's visible edge, and the
// window title is not shown.
TFAbout::TFAbout(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("TFAbout"));
    setWindowTitle(QStringLiteral("About"));
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    auto* inner = new QVBoxLayout(frame);
    auto* product = new QLabel(QStringLiteral("Halvora"), frame);
    product->setObjectName(QStringLiteral("productLabel"));
    QFont big = product->font();
    // Doubles the label's inherited point size, for example 9 pt becomes 18 pt, and makes it bold.
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    product->setFont(big);
    product->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(
        QStringLiteral("Version: ") + VersionText() + QStringLiteral(" Portable"), frame);
    version->setObjectName(QStringLiteral("versionLabel"));
    version->setAlignment(Qt::AlignCenter);
    auto* mail = new QLabel(QLatin1String(kSupportAddress), frame);
    mail->setObjectName(QStringLiteral("supportLabel"));
    mail->setAlignment(Qt::AlignCenter);
    mail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    inner->addWidget(product);
    inner->addWidget(version);
    inner->addWidget(mail);
    inner->addSpacing(8);
    inner->addWidget(okButton(this));
    // The inner layout carries the margins while the outer one has none, so the panel fills the
    // dialog edge to edge.
    inner->setContentsMargins(24, 16, 24, 16);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
