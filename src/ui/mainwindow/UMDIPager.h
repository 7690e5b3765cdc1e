#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTabBar;
class QWidget;
class TTabRenameDlg;

// The tabs of the main window's child windows: one tab per child (the area's tab bar),
// the tab menu ("Close", "Rename"), and which tab is selected when one closes (the one
// before it, or the last when the first closed). The tab row is hidden while there is no
// child. While a run is on, no child closes.
class TMDIPager : public QObject {
    Q_OBJECT
public:
    TMDIPager(QMdiArea* area, QWidget* owner);
    ~TMDIPager() override;

    // Shows a child window maximised in a new tab with the caption.
    QMdiSubWindow* AddChild(QWidget* child, const QString& caption);
    QTabBar* TabBar() const;
    int Count() const;
    QStringList Captions() const;
    int CurrentIndex() const;
    QMdiSubWindow* SubWindowAt(int index) const;
    QMenu* TabMenu() const { return FTabMenu; }

    // The tab menu's commands on a tab.
    void CloseTab(int index);
    void RenameTab(int index);
    // Sets the caption of tab and child unless the trimmed name is empty.
    void SetTabName(int index, const QString& name);
    // Closes every child, from the last to the first; false when one stayed open.
    bool CloseAll();

Q_SIGNALS:
    // A child came or went.
    void ChildrenChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowTabMenu(const QPoint& pos);
    void ChildGone(QMdiSubWindow* sub);
    void UpdateTabRow();

    QMdiArea* FArea;
    QWidget* FOwner;
    QMenu* FTabMenu = nullptr;
    int FMenuIndex = -1;
    QPointer<TTabRenameDlg> FRenameDlg;  // made once, owned by the owner window
    // The tab to select once a child that is closing is gone.
    QHash<QMdiSubWindow*, QPointer<QMdiSubWindow>> FNextAfterClose;
};
