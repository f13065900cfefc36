#pragma once

#include "reports/ovThread_ReportIntegrator.h"

#include <QDialog>
#include <QStringList>

class QGroupBox;
class QMenu;
class QProgressBar;
class QTableWidget;
class QToolButton;

// Puts an ordered list of .xlsx reports together into one workbook: the user lists and orders the
// files, picks a target, and the merge runs in the background with its progress and failures shown.
// The remote control reaches the same merge through integrate(), without the dialog being shown.
class ovDialog_MrgReport : public QDialog
{
    Q_OBJECT
public:
    explicit ovDialog_MrgReport(QWidget* parent = nullptr);
    ~ovDialog_MrgReport() override;

    // Lists the files and starts their merge into the target; false when a merge is running, the
    // target cannot be written, or no file was accepted (the error list then says why).
    bool integrate(const QString& targetPath, const QStringList& files);
    // The same for a caller that answers with the outcome (the remote control): returns once the
    // merge has ended, true only when the target was replaced and every file was merged into it.
    // A file of another kind, or one that cannot be merged, ends the merge and the target stays
    // as it was; the reasons go to the log. The window stays live meanwhile.
    bool integrateAndWait(const QString& targetPath, const QStringList& files);

    bool isBusy() const { return m_busy; }
    QStringList fileList() const;
    QStringList errorList() const;
    ovThread_ReportIntegrator* worker() const { return m_worker; }

public slots:
    void slotAddErrorLog(QString text);
    void slotThreadFinished();
    void slotProcessNext();
    void slotLoadFiles();
    void slotSaveFile();
    void slotShiftItems();
    void slotRemoveItems();
    void slotClearFiles();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void addFiles(const QString& kind, const QStringList& paths);
    bool startIntegration(const QString& targetPath, ovThread_ReportIntegrator::OnFailure onFailure);
    bool listAndStart(const QString& targetPath, const QStringList& files,
                      ovThread_ReportIntegrator::OnFailure onFailure);
    QList<int> selectedRows(bool ascending) const;
    void setIdle(bool idle);
    void retranslateUi();

    QGroupBox* gb_IO = nullptr;
    QGroupBox* gb_edit = nullptr;
    QGroupBox* gb_progress = nullptr;
    QToolButton* tb_load = nullptr;
    QToolButton* tb_save = nullptr;
    QToolButton* tb_up = nullptr;
    QToolButton* tb_down = nullptr;
    QToolButton* tb_remove = nullptr;
    QToolButton* tb_clear = nullptr;
    QProgressBar* progressBar = nullptr;
    QTableWidget* tw_fileList = nullptr;
    QTableWidget* tw_errorList = nullptr;

    QString m_listKind;
    QMenu* m_loadMenu = nullptr;
    ovThread_ReportIntegrator* m_worker = nullptr;
    bool m_busy = false;
    // The file the running (or last) merge writes.
    QString m_target;
};
