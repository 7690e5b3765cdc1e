#pragma once

#include <QString>
#include <QStringList>

#include "session/UFolderScanner.h"
#include "session/USourceSetChoiceOptions.h"

// The files of a folder as the items of a source set.
class TFolderChoiceOptions : public TSourceSetChoiceOptions {
public:
    QString DataFolder;
    bool Recursive = false;
    QString Filter;
    bool MoveFiles = false;  // move each imported file to MoveToFolder after the run
    QString MoveToFolder;
    // Handed to each file's source options.
    bool ShowFileNameColumn = false;
    bool FileNameWithoutExt = false;
    QStringList ItemNames;  // the files relative to DataFolder

    // Keys "DataFolder", "Recursive", "Filter" (older: "Ext"), "MoveFiles", "MoveToFolder",
    // "ShowFileNameColumn", "FileNameWithoutExt" (both 0 when absent).
    void SaveToIni(const QString& fileName, const QString& section) override;
    // Reads the keys, then AfterLoad. Moving files without a folder to move them to is
    // refused.
    void LoadFromIni(const QString& fileName, const QString& section) override;
    // The keys alone: no check, no scan.
    void ReadKeys(const QString& fileName, const QString& section);
    // Every key is equal.
    bool SameAs(const TDataConvertModel* other) const override;
    // Rescan; ItemNames from the files.
    void AfterLoad() override;
    QString GetDescription() override;

    QString ToItemName(const QString& path) const override;
    QString ToItemPath(const QString& itemName) const override;
    QString GetFirstItem() const override { return FScanner.FirstFile; }
    int GetItemCount() const override { return FScanner.Count; }
    void SelectItem(TSourceOptions* sourceOptions, int index) override;
    int IndexOfItem(const QString& name) const override;
    QStringList GetItemNames() const override { return ItemNames; }
    QString GetLocation() const override { return DataFolder; }
    QString ToDisplayName(const QString& path) const override;
    // With MoveFiles, each imported file goes to MoveToFolder under its own name.
    void AfterConvertAll(const QStringList& importedPaths) override;
    // "DataFolder", naming a folder that is there.
    QString CheckRunKeys(const QString& fileName, const QString& section) const override;

    void Rescan();
    // The files were scanned with the folder, filter and recursion as they are now.
    bool ScanIsCurrent() const;
    const TFolderScanner& Scanner() const { return FScanner; }

    // What is wrong with the folder imported files move to, compared on canonical paths
    // (so "/d/", "/d/./" and a symbolic link to "/d" are "/d"): a move-to folder equal to
    // or inside the data folder would have the moved files imported again on the next
    // recursive run, or not moved at all.
    enum class TMoveToProblem { None, Empty, Missing, SameAsData, InsideData };
    static TMoveToProblem CheckMoveToFolder(const QString& dataFolder, bool moveFiles,
                                            const QString& moveToFolder);

private:
    TFolderScanner FScanner;
    bool FScanned = false;
    QString FScannedFolder;
    QString FScannedFilter;
    bool FScannedRecursive = false;
};
