#pragma once

// Small readers, writers and options that stand at both ends of the row loop in the
// engine and session tests: the loop, the convert item, the session and the executor
// in the middle are the real ones.

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QStringList>

#include "base/UDataReader.h"
#include "base/UDataWriter.h"
#include "base/UException.h"
#include "base/UIniFile.h"
#include "base/UMyIniFile.h"
#include "base/URttiUtil.h"
#include "base/UStrUtils.h"
#include "base/UTextFileUtils.h"
#include "session/UDestOptions.h"
#include "session/UFileSourceOptions.h"
#include "session/USessionRegistration.h"

// Rows held in memory; the first row is current after Open. The announced record count
// may differ from the rows it has.
class TMemoryReader : public TDataReader {
public:
    QStringList Names;
    QList<QStringList> Rows;
    qint64 Announced = -2;  // -2: the number of rows
    QString BadFileName;
    QMap<qint64, QString> RecordErrors;  // row -> what GetRecordError says of it
    QMap<qint64, QString> Notes;         // row -> a note that moving past it gives
    QMap<qint64, int> UnreadableValues;  // row -> a field that cannot be read
    int OpenCount = 0;
    int CloseCount = 0;

    void Open() override {
        ++OpenCount;
        FPos = 1;
    }
    void Close() override { ++CloseCount; }
    qint64 GotoIndex(qint64 row) override { return FPos = row; }
    bool HasNext() override { return FPos >= 1 && FPos <= Rows.size(); }
    void Next() override { ++FPos; }
    qint64 GetRecNo() override { return FPos; }
    QString GetFieldName(int index) override { return Names.value(index); }
    QString GetValue(int index) override {
        if (!HasNext() || index >= Names.size() ||
            (UnreadableValues.contains(FPos) && UnreadableValues.value(FPos) == index))
            throw Exception("Read Data, Out of index: " + QString::number(index));
        return Rows.at(FPos - 1).value(index);
    }
    QString GetRecordError() override { return RecordErrors.value(FPos); }
    QString TakeNote() override { return Notes.take(FPos - 1); }
    qint64 GetRecordCount() override { return Announced == -2 ? Rows.size() : Announced; }
    int GetFieldCount() override { return int(Names.size()); }
    QString GetSourceDesc() override { return "From Memory"; }
    QString GetBadFileName() override { return BadFileName; }

private:
    qint64 FPos = 0;
};

// Records what the loop hands it. SetValue rejects the value "BAD"; Write rejects a row
// holding "WRITEFAIL". In batch mode rows are queued in groups of BatchSize; a group
// fails when it holds rows with "GROUPFAIL", and exactly those rows are the group's
// rejected rows.
class TRecordingWriter : public TDataWriter {
public:
    QStringList Names;
    QList<QStringList> Written;
    QList<int> SetIndexes;  // indexes set for the current row
    int BeforeWorkCount = 0;
    int AfterWorkCount = 0;
    bool BatchMode = false;
    int BatchSize = 3;
    QString FailAfterWork;  // AfterWork raises this text when set

    QStringList GetFieldNames() override { return Names; }
    void BeforeWork() override { ++BeforeWorkCount; }
    void AfterWork() override {
        ++AfterWorkCount;
        if (!FailAfterWork.isEmpty()) throw Exception(FailAfterWork);
    }
    void NewRecord() override {
        FRow = QStringList();
        SetIndexes.clear();
    }
    void SetValue(int index, const QString& value) override {
        if (value == "BAD") throw Exception("bad value");
        SetIndexes << index;
        while (FRow.size() <= index) FRow << QString();
        FRow[index] = value;
    }
    void Write() override {
        if (!BatchMode) {
            if (FRow.contains("WRITEFAIL")) throw Exception("write failed");
            Written << FRow;
            return;
        }
        FQueue << FRow;
        if (FQueue.size() >= BatchSize) FlushBatch();
    }
    bool IsBatchMode() override { return BatchMode; }
    QString GetBatchRowsText() override { return FFailedText; }
    QString GetBatchErrorText() override { return "Group failed"; }
    int GetBatchRowCount() override { return FFailedCount; }
    void FlushBatch() override {
        FFailedText.clear();
        FFailedCount = 0;
        QStringList failedLines;
        for (const QStringList& row : FQueue) {
            if (row.contains("GROUPFAIL")) {
                ++FFailedCount;
                failedLines << row.join(',');
            } else {
                Written << row;
            }
        }
        FQueue.clear();
        if (FFailedCount > 0) {
            FFailedText = failedLines.join("\r\n");
            throw Exception("group failed");
        }
    }
    QString GetDestDesc() override { return "To Memory"; }

private:
    QStringList FRow;
    QList<QStringList> FQueue;
    QString FFailedText;
    int FFailedCount = 0;
};

// Destination options around a TRecordingWriter: key "DestTable" and the field names
// in "DestFields".
class TMemoryDestOptions : public TDestOptions {
public:
    TRecordingWriter Writer;
    QString DestTable;
    int AfterLoadCount = 0;

    void SaveToIni(const QString& fileName, const QString& section) override {
        TIniFile ini(fileName);
        ini.WriteString(section, "DestTable", DestTable);
        ini.WriteString(section, "DestFields", FieldNames.join('|'));
    }
    void LoadFromIni(const QString& fileName, const QString& section) override {
        TMyIniFile ini(fileName);
        DestTable = ini.ReadString(section, "DestTable", "");
        const QString fields = ini.ReadString(section, "DestFields", "");
        ClearFields();
        if (!fields.isEmpty())
            for (const QString& name : Split(fields, "|")) AddFieldAsStored({name, "", ""});
    }
    bool SameAs(const TDataConvertModel* other) const override {
        auto* o = dynamic_cast<const TMemoryDestOptions*>(other);
        return o && DestTable == o->DestTable && TDestOptions::SameAs(other);
    }
    void AfterLoad() override { ++AfterLoadCount; }
    void PrepareDataWriter() override {
        if (!FieldNames.isEmpty()) Writer.Names = FieldNames;
        SetDataWriter(&Writer);
    }
    QString GetDestDescription() const override {
        return DestTable.isEmpty() ? QString() : "Table: " + DestTable;
    }
    QString GetItemDestName() const override { return DestTable; }
};

// A file source of comma-separated lines, the first holding the names: the file is
// read into a TMemoryReader whenever the reader is configured.
class TCsvSourceOptions : public TFileSourceOptions {
public:
    void CreateDataReader() override { SetDataReader(new TMemoryReader()); }
    void ConfigDataReader() override {
        auto* reader = static_cast<TMemoryReader*>(Reader());
        if (!QFileInfo::exists(SourceFile)) throw Exception("Can not find file: " + SourceFile);
        if (QFileInfo(SourceFile).size() == 0) throw Exception("The file is empty: " + SourceFile);
        QStringList lines = ReadTextFileWithBom(SourceFile).split("\n", Qt::SkipEmptyParts);
        for (QString& line : lines) line = line.trimmed();
        reader->Names = lines.takeFirst().split(',');
        reader->Rows.clear();
        for (const QString& line : lines) reader->Rows << line.split(',');
        reader->BadFileName = QFileInfo(SourceFile).path() + "/" +
                              QFileInfo(SourceFile).completeBaseName() + "_bad.txt";
        reader->HasHeader = true;
    }
};

// A source whose rows the test puts into its memory reader.
class TMemorySourceOptions : public TFileSourceOptions {
public:
    void CreateDataReader() override { SetDataReader(new TMemoryReader()); }
    TMemoryReader* Memory() { return static_cast<TMemoryReader*>(Reader()); }
};

// The doubles stand in for the text source and the table destination of the factory.
inline void RegisterTestDoubles() {
    RegisterSessionClasses();
    TRttiUtil::RegisterCreator("UTxtSourceOptions.TTxtSourceOptions",
                               [] { return new TCsvSourceOptions(); });
    TRttiUtil::RegisterCreator("UTableDestOptions.TTableDestOptions",
                               [] { return new TMemoryDestOptions(); });
}
