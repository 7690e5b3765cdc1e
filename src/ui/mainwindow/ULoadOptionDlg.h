#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;

// "Options": the default field type, the column type that new tables get for text source
// fields (section "DBImport" of "config.ini"); the detail of the log, the kind the logon
// starts with (else the last one used) and the update check at start ("LogLevel",
// "DefaultDBType", "CheckUpdate" of section "General"); the data folder, shown. OK
// stores them and writes them to "config.ini".
class TLoadOptionDlg : public QDialog {
    Q_OBJECT
public:
    explicit TLoadOptionDlg(QWidget* parent = nullptr);
    // Offers the column types of the destination kind's table creator; true on OK.
    bool Execute(const QString& kind);

private:
    void Accept();

    QComboBox* FFieldType = nullptr;
    QComboBox* FLogLevel = nullptr;
    QComboBox* FDefaultKind = nullptr;
    QCheckBox* FCheckUpdate = nullptr;
};
