// The two screens of the main window's Help menu: "Ask us a question." and "About".
#pragma once

#include <QDialog>

// The address questions and problem reports go to.
inline const char* const kSupportAddress = "support@halvora.app";

// How to find help: the FAQ menu, Help buttons and F1, or an e-mail to support.
class TFAskQuestion : public QDialog {
    Q_OBJECT
public:
    explicit TFAskQuestion(QWidget* parent = nullptr);
    static constexpr int kHelpTopic = 20;
};

// Product name, version and the support address, on a borderless panel.
class TFAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFAbout(QWidget* parent = nullptr);
};
