/*
 * Shows the image files of one folder and hands the chosen ones to the image manager. A one-second
 * timer counts down from ten and emits sigQuit at zero, the same signal the Cancel button sends;
 * the panel does not remove itself. Opening a single file deletes the timer, and from then on the
 * null timer pointer means that no countdown runs. setFolder() has to be called after construction
 * to fill the list.
 */
#include "shell/ovAssistant_ImageLoading.h"

#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"

#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

ovAssistant_ImageLoading::ovAssistant_ImageLoading(QWidget* parent) : ovAssistantBase(parent)
{
    m_assistantName = QStringLiteral("ImageLoadingAssistant");
    // Has to come before the connections, which need its widgets. The timer does not exist yet, so
    // the button first reads plain "Cancel".
    setupUi();
    // Has no parent, so it must be deleted by hand, here in the destructor or in slotOpenImage().
    m_countdownTimer = new QTimer;
    connect(btn_cancel, &QPushButton::clicked, this, &ovAssistantBase::sigQuit);
    connect(m_countdownTimer, &QTimer::timeout, this, &ovAssistant_ImageLoading::slotCount);
    connect(btn_loadAll, &QPushButton::clicked, this, &ovAssistant_ImageLoading::slotLoadAll);
    connect(listWidget, &QListWidget::itemClicked, this, &ovAssistant_ImageLoading::slotOpenImage);
    m_countdownTimer->start(1000);
}

ovAssistant_ImageLoading::~ovAssistant_ImageLoading()
{
    listWidget->clear();
    if (m_countdownTimer)
    {
        m_countdownTimer->stop();
        delete m_countdownTimer;
        m_countdownTimer = nullptr;
    }
}

void ovAssistant_ImageLoading::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovAssistant_ImageLoading"));
    resize(193, 367);
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(1);
    m_layout->setContentsMargins(1, 1, 1, 1);
    groupBox = new QGroupBox(this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    m_groupLayout = new QVBoxLayout(groupBox);
    m_groupLayout->setSpacing(4);
    m_groupLayout->setContentsMargins(1, 1, 1, 1);
    label = new QLabel(groupBox);
    label->setObjectName(QStringLiteral("label"));
    label->setAlignment(Qt::AlignCenter);
    m_groupLayout->addWidget(label);
    btn_cancel = new QPushButton(groupBox);
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
    m_groupLayout->addWidget(btn_cancel);
    btn_loadAll = new QPushButton(groupBox);
    btn_loadAll->setObjectName(QStringLiteral("btn_loadAll"));
    m_groupLayout->addWidget(btn_loadAll);
    listWidget = new QListWidget(groupBox);
    listWidget->setObjectName(QStringLiteral("listWidget"));
    listWidget->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_groupLayout->addWidget(listWidget);
    m_layout->addWidget(groupBox);
    retranslateUi();
}

void ovAssistant_ImageLoading::retranslateUi()
{
    setWindowTitle(tr("ImageLoading Assistant"));
    groupBox->setTitle(QString());
    label->setText(tr("Images In Current Folder"));
    btn_loadAll->setText(tr("Load All Other Images"));
    updateCancelText();
}

// Reads the present count, so a language change in mid-countdown keeps the remaining seconds.
void ovAssistant_ImageLoading::updateCancelText()
{
    btn_cancel->setText(m_countdownTimer ? tr("Cancel (in %1 secs)").arg(m_secondsLeft) : tr("Cancel"));
}

void ovAssistant_ImageLoading::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    ovAssistantBase::changeEvent(event);
}

QStringList ovAssistant_ImageLoading::imagePatterns()
{
    return {QStringLiteral("*.png"),  QStringLiteral("*.bmp"), QStringLiteral("*.gif"), QStringLiteral("*.tif"),
            QStringLiteral("*.tiff"), QStringLiteral("*.jpg"), QStringLiteral("*.raw"), QStringLiteral("*.dcm")};
}

void ovAssistant_ImageLoading::setFolder(const QString& folder)
{
    // Only the count is reset. A running timer keeps its rhythm, so the first step down to 9 can
    // come in less than a second.
    m_secondsLeft = 10;
    if (m_countdownTimer)
        updateCancelText();
    listWidget->clear();
    QDir dir(folder);
    dir.setNameFilters(imagePatterns());
    // Hidden files are listed too, symbolic links are not, and the order is whatever the file
    // system gives.
    const QStringList names =
        dir.entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden, QDir::Unsorted);
    for (const QString& name : names)
        listWidget->addItem(name);
    m_folder = folder;
}

void ovAssistant_ImageLoading::slotCount()
{
    --m_secondsLeft;
    btn_cancel->setText(tr("Cancel (in %1 secs)").arg(m_secondsLeft));
    // With a count of 10 the tenth tick reaches zero. The equality test makes the signal go out
    // once, even if another tick followed.
    if (m_secondsLeft == 0)
        emit sigQuit();
}

// Collects all paths before importing, so the import does not depend on the list staying
// unchanged. Names that differ only in letter case count as different files. The countdown goes
// on, unlike in slotOpenImage().
void ovAssistant_ImageLoading::slotLoadAll()
{
    QStringList openNames;
    for (ovImage* image : ovCore_ImageManager::instance()->allImages())
        openNames.append(image->fileName());
    QStringList paths;
    for (int i = 0; i < listWidget->count(); ++i)
    {
        const QString name = listWidget->item(i)->text();
        // The two-argument arg() keeps a folder name containing "%2" intact; two chained calls
        // would replace it.
        if (!openNames.contains(name, Qt::CaseSensitive))
            paths.append(QStringLiteral("%1/%2").arg(m_folder, name));
    }
    ovCore_ImageManager::instance()->importImageFiles(paths, false, true);
}

void ovAssistant_ImageLoading::slotOpenImage(QListWidgetItem* item)
{
    if (!item)
        return;
    if (m_countdownTimer)
    {
        // Deleting the timer is possible here because a click, not the timer's own signal, is
        // being handled. Nulling the pointer keeps a later setFolder() from showing seconds again,
        // and spares the destructor a second delete.
        m_countdownTimer->stop();
        delete m_countdownTimer;
        m_countdownTimer = nullptr;
        btn_cancel->setText(tr("Cancel"));
    }
    ovCore_ImageManager::instance()->importImageFiles({QStringLiteral("%1/%2").arg(m_folder, item->text())}, false,
                                                      true);
}
