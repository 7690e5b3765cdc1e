/*
 * Manages the tabbed child windows of a QMdiArea. AddChild wraps a widget in a sub-window that
 * deletes itself on close, watches that window's Close event and is told, queued, when the window
 * is destroyed. On Close the filter records which sibling should become active: the one created
 * just before it, or the last one when the first closes. After destruction ChildGone activates
 * that sibling if it still exists, shows or hides the tab row and emits ChildrenChanged. The tab
 * bar's context menu selects the clicked tab, then Close and Rename act on that index, mapped to a
 * sub-window by creation order.
 */
#include "ui/mainwindow/UMDIPager.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTabBar>

#include "ui/common/UTabRenameDlg.h"

TMDIPager::TMDIPager(QMdiArea* area, QWidget* owner) : QObject(owner), FArea(area), FOwner(owner) {
    FTabMenu = new QMenu(owner);
    FTabMenu->setObjectName(QStringLiteral("mnuTab"));
    QAction* close =
        FTabMenu->addAction(QStringLiteral("Close"), this, [this] { CloseTab(FMenuIndex); });
    close->setObjectName(QStringLiteral("actTabClose"));
    QAction* rename =
        FTabMenu->addAction(QStringLiteral("Rename"), this, [this] { RenameTab(FMenuIndex); });
    rename->setObjectName(QStringLiteral("actTabRename"));
    // When the area has no tab bar among its direct children, the menu is still built but nothing
    // ever pops it up.
    if (QTabBar* bar = TabBar()) {
        bar->setObjectName(QStringLiteral("tabChildren"));
        // Tabs as wide as their captions, so that one tab does not look like a title bar.
        bar->setExpanding(false);
        // With a custom policy the bar emits customContextMenuRequested with the click position in
        // bar coordinates; ShowTabMenu turns that position into a tab index.
        bar->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(bar, &QWidget::customContextMenuRequested, this, &TMDIPager::ShowTabMenu);
    }
    // No child has been added yet at this point, so the tab row starts hidden.
    UpdateTabRow();
}

TMDIPager::~TMDIPager() = default;

QTabBar* TMDIPager::TabBar() const {
    // An empty name matches any name, and only direct children are searched, so a tab bar inside a
    // child window is never returned.
    return FArea->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
}

int TMDIPager::Count() const {
    return int(FArea->subWindowList().size());
}

QStringList TMDIPager::Captions() const {
    QStringList captions;
    if (QTabBar* bar = TabBar())
        for (int i = 0; i < bar->count(); ++i) captions << bar->tabText(i);
    return captions;
}

int TMDIPager::CurrentIndex() const {
    // Gives -1 when no sub-window is active, because indexOf finds no null entry in the list.
    return int(FArea->subWindowList(QMdiArea::CreationOrder).indexOf(FArea->activeSubWindow()));
}

QMdiSubWindow* TMDIPager::SubWindowAt(int index) const {
    // The area keeps its tabs in the order the children were added.
    const QList<QMdiSubWindow*> list = FArea->subWindowList(QMdiArea::CreationOrder);
    // A negative, out-of-range or stale index gives null, so CloseTab, RenameTab and SetTabName
    // then do nothing.
    return index >= 0 && index < list.size() ? list[index] : nullptr;
}

QMdiSubWindow* TMDIPager::AddChild(QWidget* child, const QString& caption) {
    // The caption goes on both the child and its frame; SetTabName keeps the two in step the same
    // way.
    child->setWindowTitle(caption);
    QMdiSubWindow* sub = FArea->addSubWindow(child);
    // A closed sub-window is destroyed, which emits destroyed and so leads to ChildGone.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(caption);
    // The filter sees Close before the window handles it, so the next tab can be picked while the
    // closing window is still in the list.
    sub->installEventFilter(this);
    connect(
        sub, &QObject::destroyed, this, [this, sub] { ChildGone(sub); }, Qt::QueuedConnection);
    UpdateTabRow();
    sub->showMaximized();
    FArea->setActiveSubWindow(sub);
    Q_EMIT ChildrenChanged();
    return sub;
}

// Example with windows A, B, C in creation order: closing B (index 1) records A, closing A (index
// 0) records C, and closing the only window records null. The base result is returned, so the
// Close event is never consumed here.
bool TMDIPager::eventFilter(QObject* watched, QEvent* event) {
    auto* sub = qobject_cast<QMdiSubWindow*>(watched);
    if (sub && event->type() == QEvent::Close) {
        // The child itself may refuse (its work runs, its text was changed): then this
        // record is not used.
        const QList<QMdiSubWindow*> list = FArea->subWindowList(QMdiArea::CreationOrder);
        const qsizetype index = list.indexOf(sub);
        QMdiSubWindow* next = nullptr;
        if (index > 0)
            next = list[index - 1];
        else if (list.size() > 1)
            next = list.last();
        // insert replaces an earlier record for the same window, so a close that was refused and
        // later accepted uses the choice made at the later close.
        FNextAfterClose.insert(sub, next);
    }
    return QObject::eventFilter(watched, event);
}

void TMDIPager::ChildGone(QMdiSubWindow* sub) {
    // Queued after the child is freed, so the area has removed its tab already.
    const QPointer<QMdiSubWindow> next = FNextAfterClose.take(sub);
    if (next && FArea->subWindowList().contains(next.data())) FArea->setActiveSubWindow(next);
    UpdateTabRow();
    Q_EMIT ChildrenChanged();
}

void TMDIPager::UpdateTabRow() {
    if (QTabBar* bar = TabBar()) bar->setVisible(!FArea->subWindowList().isEmpty());
}

void TMDIPager::ShowTabMenu(const QPoint& pos) {
    QTabBar* bar = TabBar();
    // tabAt returns -1 for a point outside every tab, and then no menu appears.
    const int index = bar ? bar->tabAt(pos) : -1;
    if (index < 0) return;
    // The tab right-clicked is selected and its window brought to the front first.
    bar->setCurrentIndex(index);
    if (QMdiSubWindow* sub = SubWindowAt(index)) FArea->setActiveSubWindow(sub);
    FMenuIndex = index;
    // pos is in bar coordinates, and popup needs screen coordinates; popup returns at once, so the
    // command runs later through the stored index.
    FTabMenu->popup(bar->mapToGlobal(pos));
}

void TMDIPager::CloseTab(int index) {
    // The close passes through eventFilter and the child may still refuse it.
    if (QMdiSubWindow* sub = SubWindowAt(index)) sub->close();
}

void TMDIPager::RenameTab(int index) {
    QMdiSubWindow* sub = SubWindowAt(index);
    if (!sub) return;
    // The dialog is made on first use and parented to the owner; the QPointer becomes null if the
    // owner deletes it, and then a new one is made.
    if (!FRenameDlg) FRenameDlg = new TTabRenameDlg(FOwner);
    QString name;
    if (FRenameDlg->Execute(sub->windowTitle(), name)) SetTabName(index, name);
}

void TMDIPager::SetTabName(int index, const QString& name) {
    QMdiSubWindow* sub = SubWindowAt(index);
    // A blank or whitespace-only name is ignored; any other name is stored untrimmed.
    if (!sub || name.trimmed().isEmpty()) return;
    sub->setWindowTitle(name);
    if (sub->widget()) sub->widget()->setWindowTitle(name);
}

bool TMDIPager::CloseAll() {
    QList<QMdiSubWindow*> list = FArea->subWindowList(QMdiArea::CreationOrder);
    // Closing runs from last to first and stops at the first refusal. With A, B, C, if B refuses,
    // C is already closed, A stays open and false is returned.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (!(*it)->close()) return false;
    return true;
}
