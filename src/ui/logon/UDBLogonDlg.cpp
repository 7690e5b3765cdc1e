/*
 * Builds the logon dialogs: TDBLogonDlg lays out the frame shared by every kind (kind choice,
 * remembered logons, status line, Help, Connect and Cancel), and a kind's constructor adds its
 * fields through AddRow, NewEdit and Extras, then calls FinishLayout last. Connect runs
 * ValidateInput, then ReadOption into FDBLogonOption, assigns the options to the connection and
 * its SSH tunnel, connects and remembers the logon. Choosing another kind stores it in one
 * process-wide value and rejects the dialog, and the caller collects it with TakeRequestedKind.
 * TServerLogonDlg adds the host, port, database, user and password fields, an optional protocol
 * group and the SSH tunnel group.
 */
#include "ui/logon/UDBLogonDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include "app/UDBConvertApp.h"
#include "base/UException.h"
#include "base/URttiUtil.h"
#include "db/UDBObjectFactory.h"
#include "db/ULogonOption.h"
#include "db/USSHConnection.h"
#include "db/odbc/UUniConnection.h"
#include "ui/common/UDesktopOpener.h"
#include "ui/common/UErrorReport.h"
#include "ui/common/UMessageService.h"

namespace {
// A function-local static shared by every dialog: KindChosen sets it, while ShowModal and
// TakeRequestedKind clear it.
QString& RequestedKind() {
    static QString kind;
    return kind;
}

// The kinds offered, as the user reads them.
struct TKindCaption {
    const char* Kind;
    const char* Caption;
};
// The order here is the order of the combo; a kind is listed only when its form class is
// registered.
constexpr TKindCaption KindCaptions[] = {
    {"DB2", "DB2"}, {"Postgres", "PostgreSQL"}, {"Sqlite", "SQLite"}};

const QColor ConnectedColor(0x00, 0x80, 0x00);
const QColor FailedColor(0xc0, 0x00, 0x00);
}  // namespace

// --- TDBLogonDlg ---

TDBLogonDlg::TDBLogonDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Logon - Tavrine2"));
    auto* main = new QVBoxLayout(this);
    // The dialog always takes its size hint, so hiding the SSH group or the host and port rows
    // shrinks it and showing them grows it.
    main->setSizeConstraint(QLayout::SetFixedSize);

    FFields = new QGridLayout();
    // The field column takes all extra width; the label column stays at its hint.
    FFields->setColumnStretch(1, 1);
    main->addLayout(FFields);

    FKinds = new QComboBox(this);
    FKinds->setObjectName(QStringLiteral("cbbDBType"));
    for (const TKindCaption& kind : KindCaptions) {
        const QString name = QLatin1String(kind.Kind);
        // With fewer forms registered, the combo lists fewer kinds; FinishLayout then selects this
        // dialog's own kind in it.
        if (TRttiUtil::IsRegistered(
                TDBObjectFactory::QualifiedClassName(name, QStringLiteral("LogonForm"))))
            FKinds->addItem(QLatin1String(kind.Caption), name);
    }
    AddRow(QStringLiteral("Database &Type"), FKinds, &FKindLabel);
    // activated fires only on a user choice, so FinishLayout's setCurrentIndex does not reach
    // KindChosen.
    connect(FKinds, &QComboBox::activated, this, &TDBLogonDlg::KindChosen);

    FRecent = new QComboBox(this);
    FRecent->setObjectName(QStringLiteral("cbbRecentDatabases"));
    FRecent->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FRecent->setMinimumContentsLength(28);
    AddRow(QStringLiteral("&Recent Databases"), FRecent);
    // Only a user's pick loads an entry; SetConnection loads the selected entry itself after
    // refilling the list.
    connect(FRecent, &QComboBox::activated, this, &TDBLogonDlg::RecentChanged);

    FExtras = new QVBoxLayout();
    main->addLayout(FExtras);

    auto* bottom = new QHBoxLayout();
    FStatus = new QLabel(NotConnectedText(), this);
    FStatus->setObjectName(QStringLiteral("lblConnect"));
    // Keeps the label as wide as the longest status text, so the fixed-size dialog does not change
    // width when the status changes.
    FStatus->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Cannot Connect.  ")));
    bottom->addWidget(FStatus, 1);
    FHelp = new QPushButton(QStringLiteral("He&lp"), this);
    FHelp->setObjectName(QStringLiteral("btnHelp"));
    // Without auto-default, Enter still goes to Connect, the default button.
    FHelp->setAutoDefault(false);
    connect(FHelp, &QPushButton::clicked, this, [] { OpenHelp(); });
    bottom->addWidget(FHelp);
    FConnect = new QPushButton(QStringLiteral("Connect"), this);
    FConnect->setObjectName(QStringLiteral("btnConnect"));
    FConnect->setDefault(true);
    connect(FConnect, &QPushButton::clicked, this, [this] { Connect(); });
    bottom->addWidget(FConnect);
    FCancel = new QPushButton(QStringLiteral("Cancel"), this);
    FCancel->setObjectName(QStringLiteral("btnCancel"));
    FCancel->setAutoDefault(false);
    // Cancel only closes; ShowModal still answers the state of the connection.
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(FCancel);
    main->addSpacing(6);
    main->addLayout(bottom);
}

TDBLogonDlg::~TDBLogonDlg() = default;

int TDBLogonDlg::AddRow(const QString& label, QWidget* field, QLabel** labelOut) {
    // The new row goes below every row already in the grid, the kind and recent rows included.
    const int row = FFields->rowCount();
    auto* caption = new QLabel(label, this);
    caption->setBuddy(field);
    FFields->addWidget(caption, row, 0);
    FFields->addWidget(field, row, 1);
    // The label is handed back so a caller can hide it along with its field, as done for the kind,
    // host and port rows.
    if (labelOut) *labelOut = caption;
    return row;
}

QLineEdit* TDBLogonDlg::NewEdit(const QString& name, const QString& text) {
    auto* edit = new QLineEdit(text, this);
    edit->setObjectName(name);
    // Thirty average characters of the dialog's font.
    edit->setMinimumWidth(fontMetrics().averageCharWidth() * 30);
    return edit;
}

QWidget* TDBLogonDlg::FindControl(const QString& name) const {
    // findChild searches all descendants, not only direct children.
    auto* control = findChild<QWidget*>(name);
    if (!control)
        throw Exception(QStringLiteral("Can not find '") + name + QStringLiteral("' in '") +
                        objectName() + u'\'');
    return control;
}

void TDBLogonDlg::FinishLayout() {
    // The return value is discarded: only the exception for a missing control matters, so a kind
    // that drops or renames one fails at construction.
    for (const char* name : {"lblConnect", "btnConnect", "btnHelp", "cbbRecentDatabases"})
        FindControl(QLatin1String(name));
    // Measured while the button still reads "Connect".
    FConnectWidth = FConnect->sizeHint().width();
    // findData answers -1 for a kind missing from the combo, and the combo then shows no item.
    const int index = FKinds->findData(Kind());
    FKinds->setCurrentIndex(index);
    // Reapplies the mode already held in FFormUseMode so the visibility and texts below match it
    // once the layout is complete.
    SetFormUseMode(FFormUseMode);
}

void TDBLogonDlg::SetFormUseMode(TFormUseMode mode) {
    TDBLogonForm::SetFormUseMode(mode);
    const bool config = mode == fumConfig;
    FConnect->setText(config ? QStringLiteral("Test Connection") : QStringLiteral("Connect"));
    // A minimum of 0 lifts the wider minimum set earlier for the configuration mode.
    FConnect->setMinimumWidth(config ? FConnectWidth + 16 : 0);
    // The configuration mode starts with an empty status line.
    FStatus->setText(config ? QString() : NotConnectedText());
    // A default palette drops the green or red colour left by an earlier Connect.
    FStatus->setPalette(QPalette());
    const bool switching = mode == fumSwitchLogon;
    // In the switching mode, the status, Help and Connect are hidden, leaving the fields, the
    // recent list and Cancel.
    FConnect->setVisible(!switching);
    FHelp->setVisible(!switching);
    FStatus->setVisible(!switching);
    // Another kind can be chosen only where the main window logs on.
    const bool single = mode == fumSingleLogon;
    FKinds->setVisible(single);
    FKindLabel->setVisible(single);
    if (single) setWindowTitle(QStringLiteral("Logon - Tavrine2"));
}

void TDBLogonDlg::SetConnection(TUniConnection* connection) {
    TDBLogonForm::SetConnection(connection);
    // The remembered logons of the kind; the last one of the role is shown.
    const TRecentLogons recent =
        TRecentLogons::Read(FDBLogonOption->GetRegistryListKey(), LogonRole(connection));
    // Signals of the combo are held back while it is cleared, refilled and its current item set.
    const QSignalBlocker block(FRecent);
    FRecent->clear();
    FRecent->addItems(recent.Entries);
    // With no remembered logon, the controls keep the defaults set by the constructor.
    if (recent.Entries.isEmpty()) return;
    // indexOf gives -1 when the selected name is not among the entries; the combo then shows
    // nothing, yet that name is still loaded below.
    FRecent->setCurrentIndex(int(recent.Entries.indexOf(recent.Selected)));
    // An entry that cannot be read is reported; the dialog still shows.
    Guarded([&] {
        FDBLogonOption->LoadFromRegistry(recent.Selected);
        ShowOption();
    });
}

bool TDBLogonDlg::ShowModal() {
    // A kind left over from an earlier showing must not make the caller swap kinds again.
    RequestedKind().clear();
    FStatus->setText(FFormUseMode == fumConfig ? QString() : NotConnectedText());
    FStatus->setPalette(QPalette());
    // Owned by the logon, not by a window: keep it above the window that opened it.
    if (QWidget* opener = QApplication::activeWindow(); opener && opener != this) {
        // winId creates the native window, so windowHandle below is not null.
        winId();
        if (QWindow* handle = windowHandle()) handle->setTransientParent(opener->windowHandle());
    }
    exec();
    // The answer is the connection's state, not how the dialog closed: Cancel after a successful
    // Connect still answers true.
    return FConnection && FConnection->Connected();
}

QString TDBLogonDlg::TakeRequestedKind() {
    // Take and clear: a second call right after answers empty.
    QString kind = RequestedKind();
    RequestedKind().clear();
    return kind;
}

QString TDBLogonDlg::LogonRole(TUniConnection* connection) {
    if (!TApp::HasInstance()) return QString();
    auto* app = dynamic_cast<TDBConvertApp*>(TApp::Instance());
    if (!app) return QString();
    TDBObjectFactory* source = app->SourceDBObjectFactory();
    TDBObjectFactory* dest = app->DestDBObjectFactory();
    // One factory on both sides, or a missing side, gives no role.
    if (!source || !dest || source == dest) return QString();
    // Any connection other than the source's counts as "Dest".
    return source->GetConnection() == connection ? QStringLiteral("Source")
                                                 : QStringLiteral("Dest");
}

void TDBLogonDlg::RecentChanged(int index) {
    Guarded([&] {
        if (index < 0) return;
        // The entry's text is also its name under which the options were saved.
        FDBLogonOption->LoadFromRegistry(FRecent->itemText(index));
        ShowOption();
    });
}

void TDBLogonDlg::KindChosen(int index) {
    // The item data holds the kind, not the caption: the "PostgreSQL" item carries "Postgres".
    const QString kind = FKinds->itemData(index).toString();
    // Choosing this dialog's own kind again does nothing.
    if (kind.isEmpty() || kind == Kind()) return;
    RequestedKind() = kind;
    // Ends exec in ShowModal; the caller then reads the kind with TakeRequestedKind.
    reject();
}

void TDBLogonDlg::SetStatus(const QString& text, const QColor& color) {
    FStatus->setText(text);
    // Only the text colour is changed; the rest of the label's palette stays.
    QPalette palette = FStatus->palette();
    palette.setColor(QPalette::WindowText, color);
    FStatus->setPalette(palette);
}

void TDBLogonDlg::Connect() {
    // 1. Every input that is needed, else its message and the focus on it.
    const auto [message, control] = ValidateInput();
    // An empty message means every needed input is there.
    if (!message.isEmpty()) {
        Messages().Show(message);
        // A null control gets no focus change.
        if (control) control->setFocus();
        return;
    }
    // 2.-3. Open the connection (through the tunnel when asked) with the options read.
    SetStatus(QStringLiteral("Connecting ..."), palette().color(QPalette::WindowText));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The connect call blocks the event loop, so the status is painted now or not until
    // afterwards.
    FStatus->repaint();
    try {
        ReadOption();
        // An open connection is closed first so the newly read options take effect.
        if (FConnection->Connected()) FConnection->Disconnect();
        FDBLogonOption->AssignTo(FConnection, FSSHConnection);
        if (DoConnect(FDBLogonOption, FConnection, FSSHConnection))
            // 4. Remembered under its entry name.
            RememberLogon(FDBLogonOption, FConnection, LogonRole(FConnection));
        // 5.
        SetStatus(FFormUseMode == fumConfig ? QStringLiteral("Successful!")
                                            : QStringLiteral("Connected."),
                  ConnectedColor);
    } catch (const std::exception& e) {
        // 6. A tunnel opened for a connection that failed is not left behind.
        if (FSSHConnection && FSSHConnection->Connected()) FSSHConnection->CloseTunnel();
        // The cursor is restored before the error report, which is shown with the normal cursor.
        QApplication::restoreOverrideCursor();
        SetStatus(QStringLiteral("Cannot Connect."), FailedColor);
        ReportException(e);
        return;
    }
    // The failure path returns early, so each path restores the override cursor once.
    QApplication::restoreOverrideCursor();
    // 7.
    if (FFormUseMode == fumSingleLogon && FConnection->Connected()) accept();
}

// --- TServerLogonDlg ---

TServerLogonDlg::TServerLogonDlg(const TShape& shape, QWidget* parent)
    : TDBLogonDlg(parent), FShape(shape) {
    if (shape.WithProtocol) {
        FProtocolGroup = new QGroupBox(this);
        FProtocolGroup->setObjectName(QStringLiteral("rgProtocol"));
        auto* row = new QHBoxLayout(FProtocolGroup);
        row->setContentsMargins(0, 0, 0, 0);
        // The buttons are named "rbTCPIP" and "rbStandard", and their text is what Protocol
        // answers.
        for (const char* item : {"TCPIP", "Standard"}) {
            auto* button = new QRadioButton(QLatin1String(item), FProtocolGroup);
            button->setObjectName(QStringLiteral("rb") + QLatin1String(item));
            row->addWidget(button);
            // toggled fires for the button turned off as well; only the one turned on runs
            // ProtocolChanged.
            connect(button, &QRadioButton::toggled, this, [this](bool on) {
                if (on) ProtocolChanged();
            });
        }
        row->addStretch(1);
        FProtocolGroup->setFlat(true);
        // This check already runs ProtocolChanged, before the host edit exists, hence the guard
        // there.
        FProtocolGroup->findChild<QRadioButton*>(QStringLiteral("rbTCPIP"))->setChecked(true);
        AddRow(QStringLiteral("&Protocol"), FProtocolGroup);
    }
    FHostname = NewEdit(QStringLiteral("edtHostname"), QStringLiteral("127.0.0.1"));
    AddRow(QStringLiteral("&Hostname"), FHostname, &FHostLabel);
    FPort = NewEdit(QStringLiteral("edtPort"), shape.DefaultPort);
    // Entries outside 0 to 65535 are refused as typed.
    FPort->setValidator(new QIntValidator(0, 65535, FPort));
    AddRow(QStringLiteral("P&ort"), FPort, &FPortLabel);
    FDatabase = new QComboBox(this);
    FDatabase->setObjectName(QStringLiteral("edtServer"));
    FDatabase->setEditable(true);
    // The default database becomes a list item only when there is one; its text is set either way.
    if (!shape.DefaultDatabase.isEmpty()) FDatabase->addItem(shape.DefaultDatabase);
    FDatabase->setEditText(shape.DefaultDatabase);
    AddRow(QStringLiteral("&Database"), FDatabase);
    FUsername = NewEdit(QStringLiteral("edtUsername"));
    AddRow(QStringLiteral("&Username"), FUsername);
    FPassword = NewEdit(QStringLiteral("edtPassword"));
    FPassword->setEchoMode(QLineEdit::Password);
    AddRow(QStringLiteral("Pass&word"), FPassword);
    FSavePassword = new QCheckBox(QStringLiteral("&Save Password"), this);
    FSavePassword->setObjectName(QStringLiteral("chkSavePassword"));
    // The check box sits under the password in the field column, without a label.
    Fields()->addWidget(FSavePassword, Fields()->rowCount(), 1);

    // The SSH tunnel: its fields show only while it is used.
    FUseSSH = new QCheckBox(QStringLiteral("Use SSH Tu&nnel"), this);
    FUseSSH->setObjectName(QStringLiteral("chkUseSSH"));
    Extras()->addWidget(FUseSSH);
    FSSH = new QGroupBox(this);
    FSSH->setObjectName(QStringLiteral("grpSSH"));
    auto* sshBox = new QVBoxLayout(FSSH);
    FSSHFields = new QWidget(FSSH);
    sshBox->addWidget(FSSHFields);
    auto* ssh = new QGridLayout(FSSHFields);
    ssh->setContentsMargins(0, 0, 0, 0);
    ssh->setColumnStretch(1, 1);
    // An extra widget, such as a browse button, shares the field's cell to its right.
    auto addSSHRow = [&](const QString& label, QWidget* field, QWidget* extra = nullptr) {
        const int row = ssh->rowCount();
        auto* caption = new QLabel(label, FSSHFields);
        caption->setBuddy(field);
        ssh->addWidget(caption, row, 0);
        if (extra) {
            auto* line = new QHBoxLayout();
            line->addWidget(field, 1);
            line->addWidget(extra);
            ssh->addLayout(line, row, 1);
        } else {
            ssh->addWidget(field, row, 1);
        }
    };
    FSSHHost = NewEdit(QStringLiteral("edtSSHHost"));
    // Made a child of the SSH fields, so it hides with the group.
    FSSHHost->setParent(FSSHFields);
    addSSHRow(QStringLiteral("SSH Host"), FSSHHost);
    FSSHPort = NewEdit(QStringLiteral("edtSSHPort"), QStringLiteral("22"));
    FSSHPort->setParent(FSSHFields);
    // Unlike the database port, 0 is not accepted here.
    FSSHPort->setValidator(new QIntValidator(1, 65535, FSSHPort));
    addSSHRow(QStringLiteral("SSH Port"), FSSHPort);
    FSSHUser = NewEdit(QStringLiteral("edtSSHUserName"));
    FSSHUser->setParent(FSSHFields);
    addSSHRow(QStringLiteral("SSH Us&ername"), FSSHUser);
    FSSHPassword = NewEdit(QStringLiteral("edtSSHPassword"));
    FSSHPassword->setParent(FSSHFields);
    FSSHPassword->setEchoMode(QLineEdit::Password);
    FSSHPassword->setToolTip(QStringLiteral("The SSH password, or the passphrase of the key file"));
    addSSHRow(QStringLiteral("SSH P&assword"), FSSHPassword);
    FSSHKeyFile = NewEdit(QStringLiteral("edtSSHKeyFile"));
    FSSHKeyFile->setParent(FSSHFields);
    FSSHKeyFile->setPlaceholderText(QStringLiteral("none: log on with the password"));
    auto* browse = new QToolButton(FSSHFields);
    browse->setText(QStringLiteral("..."));
    browse->setObjectName(QStringLiteral("btnSSHKeyFile"));
    browse->setAccessibleName(QStringLiteral("Choose the SSH key file"));
    // The file dialog opens at the key file already entered.
    connect(browse, &QToolButton::clicked, this, [this] {
        const QString file =
            QFileDialog::getOpenFileName(this, QStringLiteral("SSH Key File"), FSSHKeyFile->text());
        if (!file.isEmpty()) FSSHKeyFile->setText(file);
    });
    addSSHRow(QStringLiteral("&Key File"), FSSHKeyFile, browse);
    FSSHSavePassword = new QCheckBox(QStringLiteral("Sa&ve SSH Password"), FSSHFields);
    FSSHSavePassword->setObjectName(QStringLiteral("chkSSHSavePassword"));
    ssh->addWidget(FSSHSavePassword, ssh->rowCount(), 1);
    // Hidden until "chkUseSSH" is checked; ShowSSHOption's setChecked emits toggled when the state
    // changes, so a loaded entry shows or hides it too.
    FSSH->setVisible(false);
    connect(FUseSSH, &QCheckBox::toggled, FSSH, &QWidget::setVisible);
    Extras()->addWidget(FSSH);
}

QString TServerLogonDlg::Protocol() const {
    if (!FProtocolGroup) return QStringLiteral("TCPIP");
    for (auto* button : FProtocolGroup->findChildren<QRadioButton*>())
        if (button->isChecked()) return button->text();
    // No button checked gives an empty protocol, which hides the host and port and skips their
    // checks.
    return QString();
}

void TServerLogonDlg::SetProtocol(const QString& protocol) {
    if (!FProtocolGroup) return;
    // No item is selected for a protocol that is neither.
    for (auto* button : FProtocolGroup->findChildren<QRadioButton*>()) {
        // An auto-exclusive button that is checked cannot be unchecked, so exclusivity is lifted
        // around each change.
        button->setAutoExclusive(false);
        button->setChecked(button->text() == protocol);
        button->setAutoExclusive(true);
    }
    // Called explicitly, since leaving every button unchecked emits no toggled(true).
    ProtocolChanged();
}

void TServerLogonDlg::ProtocolChanged() {
    if (!FHostname) return;  // not yet built
    // "TCPIP" contains "TCP"; "Standard" and an empty protocol do not.
    const bool tcp = Protocol().contains(QStringLiteral("TCP"));
    for (QWidget* w : {static_cast<QWidget*>(FHostname), static_cast<QWidget*>(FPort),
                       static_cast<QWidget*>(FHostLabel), static_cast<QWidget*>(FPortLabel)})
        w->setVisible(tcp);
}

void TServerLogonDlg::ShowOption() {
    // Options of another type leave the controls as they are.
    auto* option = dynamic_cast<TServerDBLogonOption*>(FDBLogonOption);
    if (!option) return;
    FHostname->setText(option->Hostname);
    // The port is normalised through an integer: " 05432 " shows as "5432", text that is not a
    // number shows as "0", and blank stays empty.
    FPort->setText(option->Port.trimmed().isEmpty()
                       ? QString()
                       : QString::number(option->Port.trimmed().toInt()));
    // setEditText on the editable combo does not add the name to its list.
    FDatabase->setEditText(option->Database);
    FUsername->setText(option->Username);
    FPassword->setText(option->Password);
    FSavePassword->setChecked(option->SavePassword);
    ShowSSHOption();
}

void TServerLogonDlg::ReadOption() {
    auto* option = dynamic_cast<TServerDBLogonOption*>(FDBLogonOption);
    if (!option) return;
    option->Hostname = FHostname->text().trimmed();
    option->Port = FPort->text().trimmed();
    option->Database = FDatabase->currentText().trimmed();
    option->Username = FUsername->text().trimmed();
    option->Password = FPassword->text().trimmed();
    option->SavePassword = FSavePassword->isChecked();
    // The server dialog always stores "True"; the DB2 form declares its own ReadOption.
    option->UseUnicode = QStringLiteral("True");
    ReadSSHOption();
}

std::pair<QString, QWidget*> TServerLogonDlg::ValidateInput() {
    auto empty = [](const QString& text) { return text.trimmed().isEmpty(); };
    // Host and port are required only for a TCP protocol, since they are hidden otherwise.
    if (Protocol().contains(QStringLiteral("TCP"))) {
        if (empty(FHostname->text())) return {QStringLiteral("Please input Hostname."), FHostname};
        if (empty(FPort->text())) return {QStringLiteral("Please input Port."), FPort};
    }
    if (empty(FDatabase->currentText()))
        return {QStringLiteral("Please input Database."), FDatabase};
    if (empty(FUsername->text())) return {QStringLiteral("Please input Username."), FUsername};
    // Tested untrimmed, so a password of spaces passes here but is trimmed to empty by ReadOption.
    if (FShape.PasswordRequired && FPassword->text().isEmpty())
        return {QStringLiteral("Please input edtPassword."), FPassword};
    // The tunnel is checked last, so the first missing database field is the one focused.
    return ValidateSSHInput();
}

void TServerLogonDlg::ShowSSHOption() {
    const TSSHConnectionOption* ssh = FDBLogonOption->SSHOption();
    FUseSSH->setChecked(FDBLogonOption->UseSSH);
    FSSHHost->setText(ssh->SSHHost);
    FSSHPort->setText(QString::number(ssh->SSHPort));
    FSSHUser->setText(ssh->SSHUserName);
    FSSHPassword->setText(ssh->SSHPassword);
    FSSHKeyFile->setText(ssh->SSHKeyFile);
    FSSHSavePassword->setChecked(ssh->SSHSavePassword);
}

void TServerLogonDlg::ReadSSHOption() {
    TSSHConnectionOption* ssh = FDBLogonOption->SSHOption();
    FDBLogonOption->UseSSH = FUseSSH->isChecked();
    ssh->SSHHost = FSSHHost->text().trimmed();
    // An empty or non-numeric port becomes 0.
    ssh->SSHPort = FSSHPort->text().trimmed().toInt();
    ssh->SSHUserName = FSSHUser->text().trimmed();
    // Unlike the other fields, the SSH password is kept untrimmed.
    ssh->SSHPassword = FSSHPassword->text();
    ssh->SSHKeyFile = FSSHKeyFile->text().trimmed();
    ssh->SSHSavePassword = FSSHSavePassword->isChecked();
}

std::pair<QString, QWidget*> TServerLogonDlg::ValidateSSHInput() {
    // With the tunnel off, its fields are not checked at all.
    if (!FUseSSH->isChecked()) return {};
    if (FSSHHost->text().trimmed().isEmpty())
        return {QStringLiteral("Please input SSH Host."), FSSHHost};
    if (FSSHPort->text().trimmed().isEmpty())
        return {QStringLiteral("Please input SSH Port."), FSSHPort};
    if (FSSHUser->text().trimmed().isEmpty())
        return {QStringLiteral("Please input SSH Username."), FSSHUser};
    return {};
}
