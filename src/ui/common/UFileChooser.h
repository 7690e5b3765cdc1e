#pragma once

#include <QString>

class QWidget;

// A file chosen in Qt's own file dialog (named `name`, so that it can be found and
// answered): `filter` such as "Sql file (*.sql)", `suffix` added to a name without one.
// Empty when cancelled.
QString ChooseOpenFile(QWidget* parent, const QString& name, const QString& caption,
                       const QString& filter, const QString& suffix);
QString ChooseSaveFile(QWidget* parent, const QString& name, const QString& caption,
                       const QString& filter, const QString& suffix);
