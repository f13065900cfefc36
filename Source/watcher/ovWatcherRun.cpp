#include "watcher/ovWatcherRun.h"

#include "platform/ovRemoteProtocol.h"
#include "platform/ovTrace.h"
#include "watcher/ovWatcherUDP.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace {
QString verdictText(bool known, bool good)
{
    return !known ? QStringLiteral("?") : good ? QStringLiteral("GOOD") : QStringLiteral("NG");
}
} // namespace

ovWatcherRun::ovWatcherRun(ovWatcherUDP* client, QObject* parent) : QObject(parent), m_client(client)
{
    m_clock.start();
    m_poll = new QTimer(this);
    m_poll->setInterval(200);
    connect(m_poll, &QTimer::timeout, this, &ovWatcherRun::scan);
    m_timeout = new QTimer(this);
    m_timeout->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, &ovWatcherRun::slotTimeout);
    m_retry = new QTimer(this);
    m_retry->setSingleShot(true);
    connect(m_retry, &QTimer::timeout, this, &ovWatcherRun::slotProbe);
    connect(m_client, &ovWatcherUDP::sigReply, this, &ovWatcherRun::slotReply);
}

ovWatcherRun::~ovWatcherRun() = default;

void ovWatcherRun::setPollInterval(int ms)
{
    m_poll->setInterval(ms);
}

QStringList ovWatcherRun::imagePatterns()
{
    return {QStringLiteral("*.gif"), QStringLiteral("*.png"), QStringLiteral("*.tiff"),
            QStringLiteral("*.tif"), QStringLiteral("*.jpg"), QStringLiteral("*.bmp")};
}

QStringList ovWatcherRun::listImages(const QString& folder)
{
    return QDir(folder).entryList(imagePatterns(), QDir::Files, QDir::Name);
}

QHash<QString, QString> ovWatcherRun::imageTemplateMap(const ovWatcherObjectModel& model, QStringList* ambiguous)
{
    QHash<QString, QString> map;
    for (auto it = model.templates.cbegin(); it != model.templates.cend(); ++it)
        for (const QString& image : it.value())
        {
            if (ambiguous && map.contains(image) && map.value(image) != it.key() && !ambiguous->contains(image))
                ambiguous->append(image);
            map.insert(image, it.key());
        }
    return map;
}

QString ovWatcherRun::calibrationText(const ovWatcherOptions& o)
{
    if (o.isImageSettings && o.isImageCalibration)
        return QStringLiteral("%1;%2;%3")
            .arg(o.calibrationSource, 0, 'g', 6)
            .arg(o.calibrationTarget, 0, 'g', 6)
            .arg(o.calibrationTargetUnit);
    return QStringLiteral("1;1;Pixel");
}

QString ovWatcherRun::reportPath(const ovWatcherOptions& o, const QDateTime& when)
{
    return o.reportDirectory + QLatin1Char('/') + o.reportFileName + when.toString(QStringLiteral("yyyyMMdd_hhmmss")) +
           QLatin1Char('.') + o.reportFileSuffix;
}

QString ovWatcherRun::capturePath(const QString& folder, const QString& imageName, bool good)
{
    return QFileInfo(folder + QLatin1Char('/') + (good ? QStringLiteral("GOOD_") : QStringLiteral("NG_")) + imageName +
                     QStringLiteral(".png"))
        .absoluteFilePath();
}

bool ovWatcherRun::start(const QString& folder, Mode mode, const ovWatcherOptions& options,
                         const QHash<QString, QString>& imageTemplates)
{
    stop();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    m_folder = QFileInfo(folder).absoluteFilePath();
    m_mode = mode;
    m_options = options;
    m_imageTemplates = imageTemplates;
    m_counter = 0;
    m_imagesRemoved = false;

    m_client->commandCode(QStringLiteral("Remove All Image"), QString());
    if (mode == Inspection && options.isClearImages && options.isClearDiskPostProc)
        for (const QString& name : listImages(m_folder))
            QFile::remove(QDir(m_folder).filePath(name));
    // What is there already was there before the run: only newcomers are handed over.
    for (const QString& name : listImages(m_folder))
    {
        FileState state;
        state.taken = true;
        m_files.insert(name, state);
    }
    m_watcher = new QFileSystemWatcher(this);
    m_watcher->addPath(m_folder);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &ovWatcherRun::scan);
    return true;
}

void ovWatcherRun::stop()
{
    delete m_watcher;
    m_watcher = nullptr;
    m_poll->stop();
    m_timeout->stop();
    m_retry->stop();
    m_mode = Stopped;
    m_files.clear();
    m_queue.clear();
    m_current.clear();
    m_step = Step::None;
    m_waitId = 0;
    m_probeIds.clear();
}

int ovWatcherRun::waitingImages() const
{
    int growing = 0;
    for (const FileState& state : m_files)
        if (!state.taken)
            ++growing;
    return m_queue.size() + growing;
}

void ovWatcherRun::scan()
{
    if (m_mode == Stopped)
        return;
    const QDir dir(m_folder);
    const QStringList names = listImages(m_folder);
    const qint64 now = m_clock.elapsed();
    QSet<QString> present;
    bool growing = false;
    for (const QString& name : names)
    {
        present.insert(name);
        FileState& state = m_files[name];
        if (state.taken)
            continue;
        const QFileInfo info(dir.filePath(name));
        if (state.size < 0)
            emit sigImageArrived(info.absoluteFilePath());
        if (info.size() != state.size || info.lastModified() != state.modified)
        {
            state.size = info.size();
            state.modified = info.lastModified();
            state.unchangedSince = now;
            growing = true;
            continue;
        }
        if (state.size == 0 || now - state.unchangedSince < m_stableMs)
        {
            growing = true;
            continue;
        }
        state.taken = true;
        // The protocol has no escape for ";": such a name would pick another field.
        if (!ovWatcherModels::isValidName(name))
        {
            const QString why = tr("The file name contains \";\" or a control character.");
            qCWarning(ovTrace) << "watcher skipped" << name << why;
            emit sigImageSkipped(info.absoluteFilePath(), why);
            continue;
        }
        m_queue.append(name);
    }
    // Gone files are forgotten, so a new file of the same name counts as new.
    for (auto it = m_files.begin(); it != m_files.end();)
    {
        if (!present.contains(it.key()) && it.key() != m_current)
        {
            m_queue.removeAll(it.key());
            it = m_files.erase(it);
        }
        else
            ++it;
    }
    if (growing && !m_poll->isActive())
        m_poll->start();
    else if (!growing)
        m_poll->stop();
    processNext();
}

void ovWatcherRun::processNext()
{
    while (m_mode != Stopped && m_current.isEmpty() && !m_queue.isEmpty())
    {
        const QString name = m_queue.first();
        const QString path = QDir(m_folder).filePath(name);
        if (m_mode == Inspection && m_imageTemplates.value(name).isEmpty())
        {
            m_queue.removeFirst();
            const QString why = tr("No template of the model lists this image.");
            qCInfo(ovTrace) << "watcher skipped" << path << why;
            emit sigImageSkipped(path, why);
            continue;
        }
        m_current = name;
        m_verdictKnown = false;
        m_good = false;
        ++m_counter;
        qCDebug(ovTrace) << "watcher counter:" << m_counter;
        if (m_mode == View)
            runStep(Step::Add);
        else if (m_options.isPostProcessing && m_counter > m_options.postProcImageCount)
            runStep(Step::Reset);
        else
            runStep(Step::Add);
        return;
    }
}

void ovWatcherRun::send(Step step, quint16 command, const QString& payload)
{
    m_step = step;
    m_probeIds.clear();
    m_waitId = m_client->sendDatagram(command, payload);
    m_sentAt = m_clock.elapsed();
    m_timeout->start(m_waitId ? m_replyTimeoutMs : 0);
}

void ovWatcherRun::runStep(Step step)
{
    const QString path = QDir(m_folder).filePath(m_current);
    switch (step)
    {
    case Step::Reset:
        send(step, ovRemote::RemoveAllImages, QString());
        return;
    case Step::Add:
        if (m_mode == View)
            send(step, ovRemote::AddImageWithCalibration, path + QLatin1Char(';') + calibrationText(m_options));
        else
            send(step, ovRemote::AddImageWithTemplate, path + QLatin1Char(';') + m_imageTemplates.value(m_current));
        return;
    case Step::Capture: {
        const bool captures =
            m_options.isPostProcessing && m_options.inspectionSettings && m_options.captureInspectedImage;
        // Without a verdict of its own the image is not filed as good or NG.
        if (captures && m_verdictKnown &&
            ((m_good && m_options.captureGoodImage) || (!m_good && m_options.captureNGImage)))
        {
            send(step, ovRemote::CaptureImage,
                 m_current + QLatin1Char(';') + capturePath(m_options.pathSaveNGImages, m_current, m_good));
            return;
        }
        afterStep(step);
        return;
    }
    case Step::Report:
        if (m_options.isAutoReport && m_counter >= m_options.postProcImageCount)
        {
            send(step, ovRemote::GenerateReport, reportPath(m_options, QDateTime::currentDateTime()));
            return;
        }
        afterStep(step);
        return;
    case Step::None:
        return;
    }
}

void ovWatcherRun::afterStep(Step step)
{
    switch (step)
    {
    case Step::Reset:
        m_counter = 1;
        m_imagesRemoved = true;
        runStep(Step::Add);
        return;
    case Step::Add:
        if (m_mode == View)
            finishImage(QString());
        else
            runStep(Step::Capture);
        return;
    case Step::Capture:
        runStep(Step::Report);
        return;
    case Step::Report:
        if (m_options.isPostProcessing && m_options.isClearImages && m_options.isClearDiskPostProc && m_imagesRemoved)
        {
            deleteHandledImages(m_current);
            m_imagesRemoved = false;
        }
        finishImage(verdictText(m_verdictKnown, m_good));
        return;
    case Step::None:
        return;
    }
}

void ovWatcherRun::slotReply(quint16 id, quint16 command, quint16 result, const QString& text)
{
    if (m_mode == Stopped || id == 0)
        return;
    if (id != m_waitId)
    {
        if (m_waitId == 0 || !m_probeIds.contains(id))
            return; // an answer to a request nobody waits for any more
        // ORVI answers requests in the order they came: answering a later one, it has not got
        // the request still waited for (ORVI was not running then). Only now is it sent again.
        m_probeIds.clear();
        m_retry->stop();
        m_waitId = 0;
        qCInfo(ovTrace) << "ORVI answers again; request for" << m_current << "sent again";
        emit sigMessage(tr("ORVI answers again; %1 is sent again.").arg(m_current));
        if (m_unreachable)
        {
            m_unreachable = false;
            emit sigOrviAnswering();
        }
        runStep(m_step);
        return;
    }
    m_timeout->stop();
    m_retry->stop();
    m_waitId = 0;
    m_probeIds.clear();
    if (m_unreachable)
    {
        m_unreachable = false;
        emit sigOrviAnswering();
    }
    if (m_step == Step::Add && m_mode == Inspection)
    {
        m_verdictKnown = result == ovRemote::Success;
        m_good = ovWatcherUDP::isGoodReply(command, result, text);
    }
    if (result != ovRemote::Success)
    {
        const QString message = tr("ORVI answered %1 to request %2 for %3: %4")
                                    .arg(ovRemote::resultName(result))
                                    .arg(command)
                                    .arg(m_current, text);
        qCWarning(ovTrace) << message;
        emit sigMessage(message);
    }
    afterStep(m_step);
}

void ovWatcherRun::slotTimeout()
{
    if (m_mode == Stopped || m_step == Step::None)
        return;
    if (m_step == Step::Capture || m_step == Step::Report)
    {
        m_waitId = 0; // a late reply to it is not taken for the next one
        const QString message = tr("ORVI did not answer the %1 of %2.")
                                    .arg(m_step == Step::Capture ? tr("capture") : tr("report request"), m_current);
        qCWarning(ovTrace) << message;
        emit sigMessage(message);
        afterStep(m_step);
        return;
    }
    if (m_waitId == 0)
    {
        // The request could not even be sent: nothing runs in ORVI, so it is sent again.
        if (!m_unreachable)
        {
            m_unreachable = true;
            emit sigOrviUnreachable(waitingImages());
        }
        m_retry->start(m_retryMs);
        return;
    }
    // The image is not done, and the request may still be running in ORVI (a long inspection):
    // sending it again would have ORVI import and inspect the image once more for every copy.
    // Its reply is still taken whenever it comes; meanwhile a request that runs nothing asks
    // whether ORVI is there at all.
    if (!m_unreachable)
    {
        m_unreachable = true;
        qCWarning(ovTrace) << "ORVI has not answered yet;" << waitingImages() << "images wait";
        emit sigOrviUnreachable(waitingImages());
    }
    slotProbe();
}

void ovWatcherRun::slotProbe()
{
    if (m_mode == Stopped || m_step == Step::None)
        return;
    if (m_waitId == 0)
    {
        runStep(m_step);
        return;
    }
    if (m_clock.elapsed() - m_sentAt >= m_finalTimeoutMs)
    {
        // Given up: the image is left uninspected, and the queue behind it moves on.
        const QString path = QDir(m_folder).filePath(m_current);
        const QString why = tr("ORVI did not answer within %1 s; the image was not inspected.")
                                .arg(m_finalTimeoutMs / 1000.0, 0, 'f', m_finalTimeoutMs % 1000 ? 1 : 0);
        qCWarning(ovTrace) << "watcher gave up" << path << why;
        m_waitId = 0;
        m_probeIds.clear();
        emit sigImageSkipped(path, why);
        m_queue.removeAll(m_current);
        m_current.clear();
        m_step = Step::None;
        processNext();
        return;
    }
    if (const quint16 probe = m_client->sendDatagram(ovRemote::GetVersion, QString()))
        m_probeIds.insert(probe);
    m_retry->start(m_retryMs);
}

void ovWatcherRun::finishImage(const QString& verdict)
{
    const QString path = QDir(m_folder).filePath(m_current);
    m_queue.removeAll(m_current);
    m_current.clear();
    m_step = Step::None;
    emit sigImageDone(path, verdict);
    processNext();
}

void ovWatcherRun::deleteHandledImages(const QString& keep)
{
    // Only images already handed over go: the ones still queued or being written would be lost.
    const QDir dir(m_folder);
    for (auto it = m_files.begin(); it != m_files.end();)
    {
        const bool handled = it->taken && !m_queue.contains(it.key());
        if (handled && it.key().compare(keep, Qt::CaseInsensitive) != 0 && QFile::remove(dir.filePath(it.key())))
            it = m_files.erase(it);
        else
            ++it;
    }
}
