#pragma once

#include <QString>

#include "base/UObject.h"

class TConvertStatus;

// Where everything a user or log reader sees of a run goes.
class TOutputer : public TObject {
public:
    QString FileName;  // the log file; may be empty

    virtual void Bind() = 0;
    virtual void Clear() {}
    // Appends the text as a line to FileName (when set).
    virtual void Output(const QString& text);
};

// An outputer that receives the converter's status events.
class TConvertOutputer : public TOutputer {
public:
    void SetStatus(TConvertStatus* status) { FStatus = status; }
    TConvertStatus* Status() const { return FStatus; }

    // Attaches the five OnStatus operations to the status events.
    void Bind() override;

    virtual void OnStatusError() = 0;
    virtual void OnStatusMessage() = 0;
    virtual void OnStatusStart() = 0;
    virtual void OnStatusEnd() = 0;
    virtual void OnStatusProgress() = 0;

private:
    TConvertStatus* FStatus = nullptr;  // not owned
};

// The outputer of unattended runs: errors, messages and the end of each item go to the
// log file.
class TLogConvertOutputer : public TConvertOutputer {
public:
    void OnStatusError() override;
    void OnStatusMessage() override;
    void OnStatusStart() override {}
    void OnStatusEnd() override;
    void OnStatusProgress() override {}
};
