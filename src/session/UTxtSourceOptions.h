#pragma once

#include <memory>

#include "session/UFileSourceOptions.h"
#include "text/UTxtFileChoiceOptions.h"
#include "text/UTxtParseOptions.h"

class TTxtReader;

// The source options of a text file: the file choice, the parse options and the text
// reader they configure.
class TTxtSourceOptions : public TFileSourceOptions {
public:
    TTxtSourceOptions();
    ~TTxtSourceOptions() override;

    std::unique_ptr<TTxtFileChoiceOptions> FileChoice;
    std::unique_ptr<TTxtParseOptions> ParseOptions;
    // The reader made by CreateDataReader (owned through the inherited reader reference).
    TTxtReader* TxtReader() const { return FReader; }

    void CreateDataReader() override;
    // The file-name-column flags, then the parse options, onto the reader.
    void ConfigDataReader() override;
    // One file: the chosen file; a folder: the file of the current item.
    QString GetFileName() const override;
    void SetDataFile(const QString& path) override;
    void SetFileName(const QString& path) override;
    QString GetDataLocation() const override;
    bool UseSelectedNames() const override;

    void SaveToIni(const QString& fileName, const QString& section) override;
    void LoadFromIni(const QString& fileName, const QString& section) override;
    bool SameAs(const TDataConvertModel* other) const override;
    // One file: its file ("SourceFile", or a URL); each file: the delimiter and whether
    // the first line is a header.
    QString CheckRunKeys(const QString& fileName, const QString& section) const override;

private:
    bool IsOneFile() const { return SetType == QLatin1String("SetType1To1"); }

    TTxtReader* FReader = nullptr;
};
