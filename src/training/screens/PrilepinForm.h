// "Prilepin's Table": a non-modal window, one at a time.
#pragma once

#include <QDialog>

class TFPrilepin : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 100;
    explicit TFPrilepin(QWidget* parent = nullptr);
};

// Shows the table: the open window when there is one (raised), else a new one that frees itself
// when closed. Returns the window.
TFPrilepin* ShowPrilepinTable(QWidget* parent);
// The open window, or none.
TFPrilepin* OpenPrilepinTable();
