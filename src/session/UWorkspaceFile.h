#pragma once

#include <QString>
#include <QStringList>

// The session file paths of a workspace file, one per line, as they stand (an empty
// line is an empty path). Raises an error naming the file when it cannot be read.
QStringList ReadWorkspaceFile(const QString& path);

// The dialog filter of workspace files.
inline const QString WorkspaceFileFilter = QStringLiteral("Workspace File (*.tsw)|*.tsw");
