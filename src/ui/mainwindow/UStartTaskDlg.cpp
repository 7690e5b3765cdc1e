/*
 * Builds the modal start dialog, in which every link, picture and session button records one
 * TChoice (plus a path for a recent session) and closes the dialog through accept. Execute resets
 * the answer, loads the "do not show" box from the GUI settings and fills both recent-session
 * menus before running exec, so closing without a choice yields None. Each recent menu is filled
 * again every time it is about to open, from the file or folder session list in the settings. The
 * checkbox writes its state to the settings on every click, whether or not a task is then chosen.
 */
#include "ui/mainwindow/UStartTaskDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "ui/common/UErrorReport.h"
#include "ui/common/UGuiResources.h"
#include "ui/common/UGuiSettings.h"

namespace {
// A picture and a link that both choose the same thing.
void AddLink(QDialog* dialog, QGridLayout* grid, int row, const QString& name, const QIcon& icon,
             const QString& caption, const std::function<void()>& chosen) {
    // The picture and the link are connected to the same callback, so either one reaches the same
    // Choose call; the picture takes no focus, so the keyboard goes to the link instead.
    auto* picture = new QToolButton(dialog);
    picture->setObjectName(QStringLiteral("img") + name);
    picture->setIcon(icon);
    picture->setIconSize(QSize(24, 24));
    picture->setAutoRaise(true);
    picture->setAccessibleName(caption);
    picture->setFocusPolicy(Qt::NoFocus);
    QObject::connect(picture, &QToolButton::clicked, dialog, chosen);
    // The caption is HTML-escaped because the label renders rich text; the href is never read, and
    // linkActivated serves only as the click signal.
    auto* link = new QLabel(
        QStringLiteral("<a href=\"go\">") + caption.toHtmlEscaped() + QStringLiteral("</a>"),
        dialog);
    link->setObjectName(QStringLiteral("lbl") + name);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    QObject::connect(link, &QLabel::linkActivated, dialog, chosen);
    grid->addWidget(picture, row, 0);
    grid->addWidget(link, row, 1);
}
}  // namespace

TStartTaskDlg::TStartTaskDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("StartTaskDlg"));
    setWindowTitle(QStringLiteral("Start a task - Tavrine2"));
    auto* main = new QVBoxLayout(this);
    // With SetFixedSize the dialog takes its layout's size hint and cannot be resized by the user.
    main->setSizeConstraint(QLayout::SetFixedSize);

    auto* wizards = new QGroupBox(QStringLiteral("Wizard Import"), this);
    wizards->setObjectName(QStringLiteral("grpWizardImport"));
    auto* wizardGrid = new QGridLayout(wizards);
    // Column 1 holds the links and takes all spare width, keeping the pictures narrow in column 0
    // and the session buttons at the right edge in column 2.
    wizardGrid->setColumnStretch(1, 1);
    AddLink(this, wizardGrid, 0, QStringLiteral("WizardFile"), GlyphIcon(TGlyph::File),
            QStringLiteral("Wizard - Import From File"),
            [this] { Choose(TChoice::ImportFromFile); });
    AddLink(this, wizardGrid, 1, QStringLiteral("WizardFolder"), GlyphIcon(TGlyph::Folder),
            QStringLiteral("Wizard - Import From Folder "),
            [this] { Choose(TChoice::ImportFromFolder); });
    main->addWidget(wizards);

    auto* sessions = new QGroupBox(QStringLiteral("Open Saved Session"), this);
    sessions->setObjectName(QStringLiteral("grpOpenSession"));
    auto* sessionGrid = new QGridLayout(sessions);
    sessionGrid->setColumnStretch(1, 1);
    AddLink(this, sessionGrid, 0, QStringLiteral("SessionFile"), GlyphIcon(TGlyph::Session),
            QStringLiteral("Session - Import From File"),
            [this] { Choose(TChoice::LoadFileSession); });
    // Clicking the main part of this button does what the link does (LoadFileSession); its menu
    // lists recent session files, each of which chooses OpenFileSession with that path.
    FFileSessions = SessionButton(QStringLiteral("btnFileSessions"), TChoice::LoadFileSession,
                                  TChoice::OpenFileSession, false);
    sessionGrid->addWidget(FFileSessions, 0, 2);
    AddLink(this, sessionGrid, 1, QStringLiteral("SessionFolder"), GlyphIcon(TGlyph::Session),
            QStringLiteral("Session - Import From Folder"),
            [this] { Choose(TChoice::LoadFolderSession); });
    FFolderSessions = SessionButton(QStringLiteral("btnFolderSessions"), TChoice::LoadFolderSession,
                                    TChoice::OpenFolderSession, true);
    sessionGrid->addWidget(FFolderSessions, 1, 2);
    main->addWidget(sessions);

    auto* bottom = new QHBoxLayout();
    FNotShow = new QCheckBox(QStringLiteral("&Do not show on start"), this);
    FNotShow->setObjectName(QStringLiteral("chkNotShowLaunch"));
    // The setting is saved on each click, not when the dialog closes. QAbstractButton::clicked is
    // not emitted by setChecked, so loading the value in Execute does not write it back.
    connect(FNotShow, &QCheckBox::clicked, this,
            [](bool checked) { Guarded([&] { TGuiSettings::SetNotShowLaunch(checked); }); });
    bottom->addWidget(FNotShow);
    bottom->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    close->setDefault(true);
    // Rejecting leaves FChoice at None, the value Execute set before exec.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(close);
    main->addLayout(bottom);
    // About 48 average character widths, measured in the dialog's own font.
    setMinimumWidth(fontMetrics().averageCharWidth() * 48);
}

QToolButton* TStartTaskDlg::SessionButton(const QString& name, TChoice load, TChoice open,
                                          bool folders) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(QStringLiteral("..."));
    button->setAccessibleName(folders ? QStringLiteral("Recent folder sessions")
                                      : QStringLiteral("Recent file sessions"));
    // MenuButtonPopup splits the button: its main part emits clicked, and its arrow opens the
    // menu.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setMenu(new QMenu(button));
    connect(button, &QToolButton::clicked, this, [this, load] { Choose(load); });
    // Filling on aboutToShow keeps the menu in step with the settings each time it opens.
    connect(button->menu(), &QMenu::aboutToShow, this,
            [this, button, open, folders] { FillRecent(button, open, folders); });
    return button;
}

void TStartTaskDlg::FillRecent(QToolButton* button, TChoice open, bool folders) {
    QMenu* menu = button->menu();
    // Cleared first, because this runs once from Execute and again on every aboutToShow; without
    // it entries would repeat.
    menu->clear();
    const QStringList paths =
        folders ? TGuiSettings::FolderSessions() : TGuiSettings::FileSessions();
    for (const QString& path : paths) {
        // The path as it stands: "&" in it is no accelerator.
        QString caption = path;
        // The menu text treats "&" as an accelerator mark, so "a&b.ses" is written "a&&b.ses" and
        // still displays as "a&b.ses".
        caption.replace(u'&', QStringLiteral("&&"));
        // Each action captures its own unescaped path by value, and that path is what Path() later
        // returns.
        menu->addAction(caption, this, [this, open, path] { Choose(open, path); });
    }
    // A disabled placeholder, so the menu never opens empty.
    if (paths.isEmpty()) menu->addAction(QStringLiteral("(no recent sessions)"))->setEnabled(false);
}

TStartTaskDlg::TChoice TStartTaskDlg::Execute() {
    // Reset on every call, so a dialog that is reused does not report the previous answer.
    FChoice = TChoice::None;
    FPath.clear();
    FNotShow->setChecked(TGuiSettings::NotShowLaunch());
    FillRecent(FFileSessions, TChoice::OpenFileSession, false);
    FillRecent(FFolderSessions, TChoice::OpenFolderSession, true);
    // The result of exec is not used; the answer is FChoice, which only Choose sets.
    exec();
    return FChoice;
}

// Choose stores the answer before calling accept, because accept ends exec and Execute then
// returns FChoice.
void TStartTaskDlg::Choose(TChoice choice, const QString& path) {
    FChoice = choice;
    FPath = path;
    accept();
}
