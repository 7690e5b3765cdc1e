#pragma once

#include <QDialog>

class QComboBox;

// "Options": the default field type, the column type that new tables get for text source
// fields. OK stores it and writes it to "config.ini" (section "DBImport").
class TLoadOptionDlg : public QDialog {
    Q_OBJECT
public:
    explicit TLoadOptionDlg(QWidget* parent = nullptr);
    // Offers the column types of the destination kind's table creator; true on OK.
    bool Execute(const QString& kind);

private:
    void Accept();

    QComboBox* FFieldType = nullptr;
};
