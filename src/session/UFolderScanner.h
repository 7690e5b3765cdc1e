#pragma once

#include <QString>
#include <QStringList>

// Lists the files of a folder (and of its subfolders) that match a file name pattern, leaving
// out the files that runs write beside their sources (bad files, reject logs: TRunFiles).
class TFolderScanner {
public:
    QString Folder;  // ends with "/"
    QString Filter;  // "*.txt"
    bool Recursive = false;
    QStringList Files;  // full paths
    int Count = 0;
    QString FirstFile;  // the first file that is not empty

    // Count 0, FirstFile and Files empty.
    void Reset();
    // Adds the matching files of Folder, then (when Recursive) those of its subfolders.
    void Scan();
};
