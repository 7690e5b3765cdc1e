#pragma once

#include <QString>
#include <memory>

#include "base/UObject.h"

class TProgressMonitor;

// Per-item results of a session with several items.
class TBatchOutputer : public TObject {
public:
    virtual void SetItemSource(const QString& sourceName) = 0;
    virtual void SetItemResult(const QString& result) = 0;
    virtual void SetItemConverted(qint64 rowCount) = 0;
    virtual void SetItemDest(const QString& destName) = 0;
    virtual void Start() = 0;
    virtual void SetItemCount(int count) = 0;
    virtual void SetTotal(qint64 totalRows) = 0;
    virtual void ShowNotice(const QString& text) = 0;
};

// The items of a run as one overall progress: an item counts as done when its result
// is not "Failed", and progress is shown once its source and destination are known.
class TProgressBatchOutputer : public TBatchOutputer {
public:
    // Takes ownership of the monitor; its unit is the item noun, its step 1.
    explicit TProgressBatchOutputer(TProgressMonitor* monitor,
                                    const QString& itemNoun = QStringLiteral("files"));
    ~TProgressBatchOutputer() override;

    TProgressMonitor* Monitor() const { return FMonitor.get(); }
    int DoneCount() const { return FDoneCount; }

    void SetItemSource(const QString& sourceName) override;
    void SetItemResult(const QString& result) override;
    void SetItemConverted(qint64 rowCount) override;
    void SetItemDest(const QString& destName) override;
    void Start() override;
    void SetItemCount(int count) override;
    void SetTotal(qint64 totalRows) override;
    void ShowNotice(const QString& text) override;

private:
    void ShowProgress();

    std::unique_ptr<TProgressMonitor> FMonitor;
    QString FSource;
    QString FDest;
    qint64 FConverted = 0;
    int FDoneCount = 0;
};
