#pragma once

#include "core/ovCore_OutsideWrites.h"
#include "reports/ovXlsxSheetReader.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class ovWorkPool;

// Stacks the first sheets of several .xlsx workbooks, in list order, onto the one sheet "Sheet1"
// of a new workbook, with their values, formulas, cell formats, merged ranges and pictures. Runs on
// a worker of its own (the executor's, so the program's end stops it and waits for it, the inputs
// read ahead on a second pool); the merged workbook replaces the target only when the whole run
// succeeded, so a stopped or failed run leaves the target as it was.
class ovThread_ReportIntegrator : public QObject
{
    Q_OBJECT
public:
    explicit ovThread_ReportIntegrator(QObject* parent = nullptr);
    ~ovThread_ReportIntegrator() override;

    // What a run does after a failure (an input that cannot be read, a picture that cannot be
    // placed): the dialog merges the rest and lists the failures; a caller that is answered
    // with the outcome (the remote control) ends the run there and keeps the target as it was.
    enum class OnFailure
    {
        MergeTheRest,
        KeepTarget
    };
    // Called while no run is active, right before start().
    // `templates`: the template folder, into which the merged workbook is never written (asked
    // again right before the part file is made and before it takes the target's place).
    void setJob(const QStringList& files, const QString& targetPath, OnFailure onFailure = OnFailure::MergeTheRest,
                const ovOutsideWrites::TemplateFolder& templates = ovOutsideWrites::TemplateFolder());
    // Starts the run on its worker; sigFinished follows once it ended, even when the program's end
    // refused it.
    void start();
    // Waits for the run to end (at most `msecs` when not negative); true once no run is active.
    bool wait(int msecs = -1);
    bool isRunning() const;
    void requestStop();
    // Whether the last run replaced the target with the merged workbook (read after sigFinished).
    bool wasSaved() const { return m_saved; }
    // The bounds applied to every input (tests lower them).
    void setLimits(const ovXlsxLimits& limits) { m_limits = limits; }

signals:
    void sigProcessNext();
    void sigError(QString text);
    void sigFinished();

private:
    void run();

    std::shared_ptr<ovWorkPool> m_runPool;
    std::shared_ptr<ovWorkPool> m_readPool;
    mutable std::mutex m_runMutex;
    std::condition_variable m_runEnded;
    bool m_running = false;
    std::atomic_bool m_stop{false};
    std::atomic_bool m_saved{false};
    QString m_targetPath;
    ovOutsideWrites::TemplateFolder m_templates;
    QStringList m_files;
    OnFailure m_onFailure = OnFailure::MergeTheRest;
    ovXlsxLimits m_limits;
};
