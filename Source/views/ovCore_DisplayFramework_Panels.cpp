// The parts of the image area that are no views: log panel, overlay widgets, dock registry and
// the import of dropped files, folders, scene files and web images.

#include "views/ovCore_DisplayFramework.h"
#include "views/ovLogPanelLimits.h"

#include "base/ovLog.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "image/ovImage.h"
#include "platform/ovTrace.h"
#include "views/ovGraphicsView.h"
#include "views/ovViewsHooks.h"
#include "views/ovWebImageFetcher.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QDockWidget>
#include <QDropEvent>
#include <QFileInfo>
#include <QMainWindow>
#include <QMimeData>
#include <QPointer>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>

#include <memory>

// Messages of type 3 never reach the panel. The others are appended even while it is hidden, so
// they are there to read when it is opened; only an open panel is also placed again.
void ovCore_DisplayFramework::slotShowGeneralInfo(QString text, int type)
{
    if (type == 3)
        return;
    if (text.size() > ovLogPanelLimits::kMaxLineChars)
    {
        // The whole text goes to the trace before it is cut, since the panel keeps just the
        // beginning.
        qCDebug(ovTrace).noquote() << text;
        // The right-hand side is worked out before the assignment, so text.size() is still the
        // full length: a message 500 characters over the limit ends with a note of 500 more
        // characters.
        text = text.left(ovLogPanelLimits::kMaxLineChars) +
               tr(" [... %1 more characters]").arg(text.size() - ovLogPanelLimits::kMaxLineChars);
    }
    m_logPanel->append(text);
    if (m_logPanelShown)
        placeLogPanel(LogPlacement::Message);
}

void ovCore_DisplayFramework::placeLogPanel(LogPlacement occasion)
{
    // The panel covers the lower third. Taking the rows as a remainder leaves no gap at the
    // bottom: a height of 448 gives top 298 and 150 rows. The three occasions differ only by a
    // pixel at the left and right edges.
    const int top = 2 * height() / 3;
    const int rows = height() - top;
    switch (occasion)
    {
    case LogPlacement::Resize:
        m_logPanel->setGeometry(1, top, width() - 2, rows);
        break;
    case LogPlacement::Toggle:
        m_logPanel->setGeometry(1, top, width() - 1, rows);
        break;
    case LogPlacement::Message:
        m_logPanel->setGeometry(0, top, width(), rows);
        break;
    }
}

void ovCore_DisplayFramework::toggleLogPanel()
{
    // The flag, not isVisible(), holds the state, because isVisible() is also false while the
    // window itself is hidden. setDisplayLayout resets the same flag.
    m_logPanelShown = !m_logPanelShown;
    if (m_logPanelShown)
    {
        m_logPanel->show();
        // The panel shares its place with the views, so it has to be lifted above them.
        m_logPanel->raise();
        placeLogPanel(LogPlacement::Toggle);
    }
    else
    {
        m_logPanel->hide();
    }
}

void ovCore_DisplayFramework::clearLogPanel()
{
    m_logPanel->clear();
}

void ovCore_DisplayFramework::addOverlayWidget(QWidget* widget)
{
    if (!widget)
        return;
    // setParent hides the widget, so the caller has to show it afterwards. It is held by a
    // QPointer, and deleting it elsewhere leaves a null entry that layoutOverlayWidgets skips.
    widget->setParent(this);
    m_overlayWidgets.append(widget);
    updateGeometry();
}

void ovCore_DisplayFramework::layoutOverlayWidgets()
{
    int offset = 0;
    for (const QPointer<QWidget>& widget : qAsConst(m_overlayWidgets))
    {
        if (!widget)
            continue;
        const int h = widget->height();
        // Widgets are stacked upwards in the order they were added. With a height of 447 and
        // visible widgets 20 and 30 high, the first covers rows 426 to 445 and the second 396 to
        // 425.
        const int bottom = height() - 2 - offset;
        widget->setGeometry(1, bottom - h + 1, width() - 2, h);
        // A hidden widget gets its geometry too but takes up no room, so the next one moves into
        // the same place.
        if (widget->isVisible())
        {
            offset += h;
            widget->raise();
        }
    }
}

void ovCore_DisplayFramework::registerDockPanel(QDockWidget* dock, Qt::DockWidgetArea area)
{
    if (!dock)
        return;
    // The main window is looked for among the top-level widgets, so it must exist before the call;
    // with none the dock is not registered.
    for (QWidget* top : QApplication::topLevelWidgets())
    {
        auto* window = qobject_cast<QMainWindow*>(top);
        if (!window)
            continue;
        window->addDockWidget(area, dock);
        // The object name is the key for dockPanel and setDockPanelVisible, so it must be set
        // before registering and be unique; a second dock of the same name replaces the first
        // entry.
        m_dockPanels.insert(dock->objectName(), dock);
        // Every dock panel of the program announces its visibility with sigShow(bool).
        if (dock->metaObject()->indexOfSignal("sigShow(bool)") >= 0)
            connect(dock, SIGNAL(sigShow(bool)), this, SLOT(slotDockPanelVisibleChanged(bool)), Qt::UniqueConnection);
    }
}

void ovCore_DisplayFramework::setDockPanelVisible(const QString& name, bool visible)
{
    // An unknown name or a dock deleted since gives null. The signal below is sent all the same,
    // with the state asked for.
    if (QDockWidget* dock = m_dockPanels.value(name))
    {
        if (visible)
        {
            dock->show();
            dock->raise();
        }
        else
        {
            dock->close();
        }
    }
    emit sigDockPanelVisibleChanged(name, visible);
}

void ovCore_DisplayFramework::slotDockPanelVisibleChanged(bool visible)
{
    // The dock is known only through sender(), and its object name is the key it was registered
    // under, so listeners get the same name from both roads.
    if (QObject* from = sender())
        emit sigDockPanelVisibleChanged(from->objectName(), visible);
}

void ovCore_DisplayFramework::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void ovCore_DisplayFramework::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Done for a hidden panel too. The overlay widgets follow and are raised, so visible ones end
    // up above the log panel.
    placeLogPanel(LogPlacement::Resize);
    layoutOverlayWidgets();
}

// --- drops

void ovCore_DisplayFramework::handleDrop(QDropEvent* event)
{
    if (!event || !event->mimeData())
        return;
    const QMimeData* data = event->mimeData();
    // A drop without addresses is not accepted, which tells the source that nothing was taken.
    if (data->hasUrls())
    {
        importUrls(data->urls());
        event->acceptProposedAction();
    }
}

namespace {
// A file whose name does not tell its kind (a DICOM file named ".dicom" or with no suffix) is a
// picture when the reader knows its format from its content; a damaged one is imported too, so
// that the import refuses it in the words every road uses.
bool isKnownPicture(const QString& path)
{
    const ovImageHeader header = ovImageHeader::readFile(path);
    return header.isValid() || header.isDamaged();
}
} // namespace

void ovCore_DisplayFramework::importUrls(const QList<QUrl>& urls)
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QStringList filters = ovCore_ImageManager::supportedImageFilters();
    QStringList imageFiles;
    QStringList sceneFiles;
    for (const QUrl& url : urls)
    {
        if (!url.isLocalFile())
        {
            // Fetched in the background; the image arrives as "internet-image" when it is done.
            m_webFetcher->fetch(url);
            continue;
        }
        const QString path = url.toLocalFile();
        const QFileInfo info(path);
        if (info.isDir())
        {
            // Takes only files directly in the folder whose names match the filters, sorted by
            // name. Subfolders, scene files and pictures without a known suffix are not picked up
            // this way.
            const QFileInfoList entries = QDir(path).entryInfoList(filters, QDir::Files, QDir::Name);
            for (const QFileInfo& entry : entries)
                imageFiles.append(entry.absoluteFilePath());
            continue;
        }
        // "scan.TIF" gives "tif" and is looked up as "*.tif". A dot in a folder name does no harm:
        // "/a.b/scan" gives "b/scan", which matches nothing, and the file is then judged by its
        // content.
        const int dot = path.lastIndexOf(QLatin1Char('.'));
        const QString extension = dot >= 0 ? path.mid(dot + 1).toLower() : QString();
        if (!extension.isEmpty() && filters.contains(QStringLiteral("*.") + extension))
            imageFiles.append(path);
        else if (extension == QLatin1String("xml"))
            sceneFiles.append(path);
        else if (isKnownPicture(path))
            imageFiles.append(path);
        else
            ovLog::instance()->showLogInfo(tr("unknown file format"), 1);
    }
    // Large pictures are read beside the window; the last one is shown once read (after the
    // scenes, as when everything is read at once), unless another image was chosen meanwhile.
    auto imported = std::make_shared<QList<QPointer<ovImage>>>();
    // Both values are shared because the callback can run after this function has returned. While
    // waited is false the callback only collects, and the show call at the end does the rest;
    // afterwards the callback shows the images itself.
    auto waited = std::make_shared<bool>(false);
    const auto show = [manager, imageFiles](const QList<QPointer<ovImage>>& images) {
        // A QPointer turns null when its image is deleted, so an image removed before this point
        // is not made the processing image.
        if (images.isEmpty() || !images.last())
            return;
        manager->peers()->showImageLoadingAssistant(QFileInfo(imageFiles.first()).absolutePath());
        manager->setProcessingImage(images.last(), true);
    };
    if (!imageFiles.isEmpty())
        manager->importImageFiles(imageFiles, true, true, ovCore_ImageManager::Reading::BesideWindow,
                                  [imported, waited, show](const QList<ovImage*>& images, bool read) {
                                      if (!read)
                                          return;
                                      for (ovImage* image : images)
                                          imported->append(image);
                                      if (*waited)
                                          show(*imported);
                                  });
    *waited = true;
    for (const QString& scene : qAsConst(sceneFiles))
    {
        // A scene file that fails is logged and the loop goes on with the next.
        if (!manager->loadSceneFile(scene))
            ovLog::instance()->showLogInfo(tr("Scene file not loaded [%1]").arg(scene), 2);
    }
    // Does nothing if no image has arrived yet; the callback then takes over.
    show(*imported);
}
