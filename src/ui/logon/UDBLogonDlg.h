#pragma once

#include <QDialog>
#include <QString>
#include <utility>

#include "db/UDBLogonForm.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The logon dialog of one destination kind. Each kind derives its form from this and
// registers it by name ("U" + kind + "LogonForm.T" + kind + "LogonForm"); the kind's
// TDBLogon creates it when it is first shown.
//
// Around the kind's own fields the dialog has the kind choice ("cbbDBType", in the
// single-logon mode only), the remembered logons ("cbbRecentDatabases"), the status
// ("lblConnect") and the buttons "btnHelp", "btnConnect" and "btnCancel".
class TDBLogonDlg : public QDialog, public TDBLogonForm {
    Q_OBJECT
public:
    explicit TDBLogonDlg(QWidget* parent = nullptr);
    ~TDBLogonDlg() override;

    void SetFormUseMode(TFormUseMode mode) override;
    // Fills the remembered logons and shows the last one of this connection's role.
    void SetConnection(TUniConnection* connection) override;
    bool ShowModal() override;

    // The kind the user picked in "cbbDBType" instead of this dialog's (the dialog closes
    // at once); empty when none. The main window swaps the destination kind and shows that
    // kind's dialog. Reading it clears it.
    static QString TakeRequestedKind();
    // The texts of the status line.
    static QString NotConnectedText() { return QStringLiteral("Not Connected."); }

    // The role of a connection among the application's databases: "Source" or "Dest" when
    // both sides are databases, else empty.
    static QString LogonRole(TUniConnection* connection);

protected:
    // Copies the options into the controls and back; ReadOption trims texts.
    virtual void ShowOption() = 0;
    virtual void ReadOption() = 0;
    // The first input that is missing: its message and the control to focus (a null
    // control when everything is there).
    virtual std::pair<QString, QWidget*> ValidateInput() = 0;
    // The kind of this dialog ("DB2", "Postgres", "Sqlite").
    virtual QString Kind() const = 0;

    // The grid of labelled fields; AddRow puts a label (buddy of the field) and a field
    // in a new row and answers the row.
    QGridLayout* Fields() const { return FFields; }
    int AddRow(const QString& label, QWidget* field, QLabel** labelOut = nullptr);
    // Where the kind puts what is not a labelled field (check boxes, groups, links).
    QVBoxLayout* Extras() const { return FExtras; }
    // A line edit for a field of the grid, named and at a comfortable width.
    QLineEdit* NewEdit(const QString& name, const QString& text = QString());

    // The last step of a kind's constructor: finds the controls that every logon dialog
    // has by name (raising "Can not find '<name>' in '<dialog>'" for a missing one) and
    // sets the initial state.
    void FinishLayout();

    // Opens the connection with the options read from the controls: the Connect button.
    void Connect();

private:
    void RecentChanged(int index);
    void KindChosen(int index);
    void SetStatus(const QString& text, const QColor& color);
    QWidget* FindControl(const QString& name) const;

    QComboBox* FKinds = nullptr;
    QLabel* FKindLabel = nullptr;
    QComboBox* FRecent = nullptr;
    QGridLayout* FFields = nullptr;
    QVBoxLayout* FExtras = nullptr;
    QLabel* FStatus = nullptr;
    QPushButton* FConnect = nullptr;
    QPushButton* FHelp = nullptr;
    QPushButton* FCancel = nullptr;
    int FConnectWidth = 0;
};

// The logon dialog of a database server reached by host and port: host, port, database,
// user, password with "Save Password", and the SSH tunnel ("chkUseSSH" shows its fields).
class TServerLogonDlg : public TDBLogonDlg {
    Q_OBJECT
public:
    // What the server kinds differ in.
    struct TShape {
        QString DefaultPort;
        QString DefaultDatabase;
        bool WithProtocol = false;  // the "rgProtocol" group ("TCPIP", "Standard")
        bool PasswordRequired = false;
    };
    TServerLogonDlg(const TShape& shape, QWidget* parent);

protected:
    void ShowOption() override;
    void ReadOption() override;
    std::pair<QString, QWidget*> ValidateInput() override;

    // The protocol chosen ("TCPIP" or "Standard"); "TCPIP" without the group.
    QString Protocol() const;
    void SetProtocol(const QString& protocol);
    // Shows the host name and port only for a protocol that contains "TCP".
    void ProtocolChanged();
    void ShowSSHOption();
    void ReadSSHOption();
    std::pair<QString, QWidget*> ValidateSSHInput();

    TShape FShape;
    QGroupBox* FProtocolGroup = nullptr;
    QLineEdit* FHostname = nullptr;
    QLineEdit* FPort = nullptr;
    QComboBox* FDatabase = nullptr;
    QLineEdit* FUsername = nullptr;
    QLineEdit* FPassword = nullptr;
    QCheckBox* FSavePassword = nullptr;
    QLabel* FHostLabel = nullptr;
    QLabel* FPortLabel = nullptr;

    QCheckBox* FUseSSH = nullptr;
    QGroupBox* FSSH = nullptr;
    QWidget* FSSHFields = nullptr;
    QLineEdit* FSSHHost = nullptr;
    QLineEdit* FSSHPort = nullptr;
    QLineEdit* FSSHUser = nullptr;
    QLineEdit* FSSHPassword = nullptr;
    QLineEdit* FSSHKeyFile = nullptr;
    QCheckBox* FSSHSavePassword = nullptr;
};
