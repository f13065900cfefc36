#pragma once

#include "base/ovExecutor.h"

#include <QByteArray>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>

class QTimer;

// The process-wide settings store: one native QSettings (organisation "KELM",
// application "ORVI") that every subsystem reads and writes by plain string keys.
// Creating it prepares the per-user data folders, cleans old log files, migrates the
// earlier product's store once and writes the first-start flags and defaults.
// Key names are a stored format: they stay exactly as they are, misspellings included.
class ovSettings : public QObject
{
    Q_OBJECT
public:
    enum LastDirKind
    {
        LastDirImage = 0,
        LastDirScene = 1,
        LastDirCapture = 2,
        LastDirTemplate = 3
    };

    static ovSettings* instance();

    // Builds a store over the same native file. The program uses instance(); a second
    // object stands for a later start of the program in tests.
    ovSettings();
    // Writes what is still unsaved; what the file cannot take is kept for the next start.
    ~ovSettings() override;

    QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const;
    // Reads of any store made off the thread it belongs to (the window's) since the program
    // started: QSettings is not safe from two threads, so a worker is handed what it needs and
    // this stays 0. Such a read also warns in a debug build.
    static int readsOffItsThread();
    void setValue(const QString& key, const QVariant& value);
    bool contains(const QString& key) const;
    void remove(const QString& key);
    // Writes the changes now. One that cannot be written is said once on the log hub, kept, and
    // written again every few seconds and with the next save; a file removed underneath is
    // written again whole.
    void sync();
    // False while changes could not be written.
    bool isSaved() const;
    // True while the changes are being written beside the window (waiting for another program's
    // lock on the file, say).
    bool isSaving() const { return m_savingAside; }
    // Where the changes that could not be written are kept for the next start, which takes them
    // up and saves them (a file of its own, outside the settings folder); empty while nothing is
    // kept there.
    QString keptFile() const { return m_keptFile; }
    QString unsavedFile() const;

    static QString dataDir();
    static QString configsDir();
    static QString databaseDir();
    static QString defaultTemplateDir();
    static QString thumbnailsDir();
    static QString cachingDir();
    static QString logsDir();

    QString templateDir() const;
    void setTemplateDir(const QString& folder);

    // Last folders of the open and save dialogs; unknown kinds answer the home folder.
    QString lastDir(int kind) const;
    void setLastDir(int kind, const QString& folder);

    double captureImageDefaultQuality() const;
    void setCaptureImageDefaultQuality(double quality);

    QByteArray windowGeometry() const;
    void setWindowGeometry(const QByteArray& geometry);
    int windowState() const;
    void setWindowState(int state);

    QSettings* store() { return &m_store; }

    // What this store's start found wrong with its file (set aside, values dropped), written in
    // the interface language of the moment. The store is built before the window listens to the
    // log hub, so the window tells these once it can.
    QStringList startNotices() const;

    // Removes entries of the folder modified more than `days` whole days before `now`.
    static void deleteOldEntries(const QString& folder, int days, const QDateTime& now);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void prepareDataFolders();
    void migrateEarlierProduct();
    void writeFirstStartDefaults();
    void scheduleSave();
    // Writes the changes on the saver's thread; a save that fails there is made again by sync(),
    // which tells and keeps what it cannot write.
    void saveAside();
    void savedAside(bool written, const QStringList& keys);
    // Writes the values to the file on the saver's thread, under the file's lock, through a
    // writer of its own: the window's QSettings shares its file object, and the mutex that guards
    // it, with every other QSettings over the same file, so a QSettings there would hold every
    // read of the window for as long as another program holds the lock. Keys another program
    // added meanwhile stay; keys this store no longer has (`known` but not in `values`) go.
    static bool writeSnapshot(const QString& path, const QSettings::SettingsMap& values, const QStringList& known,
                              const std::atomic<bool>& stop);
    bool isOnDisk() const;
    void keepUnsaved();
    void takeUpUnsaved();

    QSettings m_store;
    QList<std::function<QString()>> m_startNotices;
    bool m_saveScheduled = false;
    bool m_unsaved = false;
    bool m_onDisk = false; // the file was there (read at start or saved since)
    QString m_keptFile;
    bool m_savingAside = false;
    bool m_saveAgain = false;
    // Set when the program's end stops the saver: a save still waiting for the lock gives up, and
    // the end writes the changes itself.
    std::shared_ptr<std::atomic<bool>> m_stopSaving = std::make_shared<std::atomic<bool>>(false);
    // The keys the file held as this store last wrote or read it.
    QStringList m_writtenKeys;
    // The one thread the changes are written on while the program runs, so that the window never
    // waits for the disk or for another program's lock; ended last at quit, its last save done.
    std::shared_ptr<ovWorkPool> m_saver = ovExecutor::instance()->makePool(
        QStringLiteral("settings"), 1, ovExecutor::Stage::Settings, ovWorkPool::Queued::Finish);
};
