#pragma once

#include <functional>

#include "session/USourceOptions.h"

// Source options of a file (a local path, or a URL downloaded to that path).
class TFileSourceOptions : public TSourceOptions {
public:
    QString SourceFile;
    QString SourceUrl;
    // Handed to the file reader: one more column "FileName" with the file's name
    // (without its extension when FileNameWithoutExt). Their keys belong to the kind.
    bool ShowFileNameColumn = false;
    bool FileNameWithoutExt = false;

    // Keys "SourceFile" (fallback "DataFile"), "SourceUrl"; a URL source is downloaded
    // to SourceFile in command-line mode or when SourceFile is missing.
    void SaveToIni(const QString& fileName, const QString& section) override;
    void LoadFromIni(const QString& fileName, const QString& section) override;
    bool SameAs(const TDataConvertModel* other) const override;

    // Passes the two file-name-column flags to the reader when it is a file reader.
    void ConfigDataReader() override;
    void ValidateSelection() override {}
    // The "FileName" column, when the reader adds it: its last column.
    int OwnColumnIndex(const QString& name) const override;
    void RebuildFromSample() override;
    QString GetDataLocation() const override;
    QString GetItemName() const override;
    void SetFileName(const QString& path) override;
    void SetParam(const QString& name, const QString& value) override;
    QString GetParam(const QString& name) const override;

    virtual QString GetFileName() const { return SourceFile; }
    virtual void SetDataFile(const QString& path) { TFileSourceOptions::SetFileName(path); }

    // Downloads SourceUrl to SourceFile. Installed by the HTTP file downloader; without
    // one, a download raises "Download exception: " + a message saying so.
    using TDownloadFunction = std::function<void(const QString& url, const QString& fileName)>;
    static TDownloadFunction& DownloadHook();

protected:
    // The download step of LoadFromIni, with its log lines and error text.
    virtual void DownloadSourceFile();
};
