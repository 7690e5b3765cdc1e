#pragma once

#include <QMainWindow>

// The interactive frame of the tool.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
};
