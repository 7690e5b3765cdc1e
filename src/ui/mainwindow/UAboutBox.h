#pragma once

#include <QDialog>

// "About": the program's icon, name and CPU architecture, version and rights notice.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};
