#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "base/UDataConvertModel.h"
#include "base/UNameValueList.h"

class TDataWriter;
class TDateFormatMatcher;
class TDBConvertObjectFactory;
class TDBObjectFactory;

// One destination field as the field map stores it.
struct TDestItemInfo {
    QString FieldName;
    QString DataFormat;  // date or number format text
    QString NullIf;      // the text written as NULL
};

// Base of destination options: the destination fields in write order with their date
// or number formats and null texts, and the data writer prepared for a conversion.
//
// The data writer is a reference to the writer that PrepareDataWriter chose; the
// subclass that creates its writers (CreateWriters) owns them and frees them in
// FreeWriters and in its destructor.
class TDestOptions : public TDataConvertModel {
public:
    TDestOptions();
    ~TDestOptions() override;

    QStringList FieldNames;
    TNameValueList DataFormats;
    TNameValueList NullIfs;
    // One destination receives several source items (many-to-one), and where the
    // current item stands among them.
    bool IsShared = false;
    bool IsFirstItem = false;
    bool IsLastItem = false;

    // Why the session file cannot run for lack of a key of these options; empty when it
    // can (URunKeys.h).
    virtual QString CheckRunKeys(const QString& fileName, const QString& section) const {
        return QString();
    }

    // Takes ownership of the matcher that decides which fields take a date format.
    void SetDateFormatMatcher(TDateFormatMatcher* matcher);
    TDateFormatMatcher* DateFormatMatcher() const { return FDateFormatMatcher.get(); }

    // Appends a field; its format is kept only when the date format matcher accepts the
    // field as a date field (no matcher accepts every field).
    void AddField(const TDestItemInfo& info);
    // Appends a field as stored in a session file: a non-empty format is always kept.
    void AddFieldAsStored(const TDestItemInfo& info);
    QString GetFieldName(int index) const { return FieldNames.value(index); }
    QString GetDataFormat(int index) const { return DataFormats.Value(GetFieldName(index)); }
    QString GetNullIf(int index) const { return NullIfs.Value(GetFieldName(index)); }
    int GetFieldCount() const { return int(FieldNames.size()); }
    void ClearFields();

    // Compares FieldNames, DataFormats and NullIfs.
    bool SameAs(const TDataConvertModel* other) const override;

    virtual void CreateWriters() {}
    // Base: forgets the data writer.
    virtual void FreeWriters();
    // Chooses and configures the data writer (SetDataWriter).
    virtual void PrepareDataWriter() = 0;
    virtual bool NeedRefreshAfterNTo1First() const { return false; }
    virtual void RefreshAfterNTo1First(const QStringList& sourceFieldNames) {}
    virtual bool NeedConvertData() const { return true; }
    // The destination for messages.
    virtual QString GetDestDescription() const { return QString(); }
    virtual QString GetItemDestName() const { return QString(); }
    virtual void InitFieldsFromSource() {}
    // Where the work of a run goes: the database of `factory` and `convertFactory` (not
    // owned; a run's own connection) instead of the one the options were made with, until
    // called with nulls. The writers are made again for it; texts that name the destination
    // stay those of the logon. Nothing for a destination without a database.
    virtual void UseDatabase(TDBObjectFactory* factory, TDBConvertObjectFactory* convertFactory) {}

    // Calls CreateWriters once (the factory does so right after construction).
    void EnsureWriters();
    // Preparing for a conversion: writers created, then AfterLoad.
    void PrepareConvert();
    TDataWriter* GetDataWriter() const { return FDataWriter; }

protected:
    bool AcceptsDateFormat(const QString& fieldName) const;
    // Not owned: one of the subclass's writers.
    void SetDataWriter(TDataWriter* writer) { FDataWriter = writer; }

private:
    void AddFieldEntry(const TDestItemInfo& info, bool keepFormat);

    TDataWriter* FDataWriter = nullptr;
    bool FWritersCreated = false;
    std::unique_ptr<TDateFormatMatcher> FDateFormatMatcher;
};
