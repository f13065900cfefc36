#include "board/panels/ovbStatus.h"

#include "base/ovLog.h"
#include "base/ovStoreFaults.h"
#include "board/engine/ovbRobot.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "platform/ovDamagedFile.h"
#include "platform/ovIniFile.h"
#include "platform/ovKeeper.h"
#include "platform/ovKeptJournal.h"
#include "platform/ovRegularFile.h"
#include "platform/ovSaveFile.h"
#include "platform/ovSharedFolderFiles.h"
#include "platform/ovTrace.h"

#include <QAction>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QSaveFile>
#include <QScrollBar>
#include <QSettings>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVector>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

// A tray's record file, or the tray list, held whole in memory. Every save writes all of it, so a
// file removed underneath (or its folder) comes back whole at the next save, and a save that
// fails loses nothing: the store stays unsaved and is written again later.
class ovbTrayStore
{
public:
    explicit ovbTrayStore(const QString& file) : path(file) {}

    QString path;
    QSettings::SettingsMap keys;
    bool unsaved = false;
    // What it holds unsaved is kept, synced, where the next start takes it up.
    bool keptForNextStart = false;

    QStringList childKeys() const
    {
        QStringList top;
        for (auto it = keys.constBegin(); it != keys.constEnd(); ++it)
            if (!it.key().contains(QLatin1Char('/')))
                top << it.key();
        return top;
    }

    bool write() const { return writeTo(path); }
    bool writeTo(const QString& target) const
    {
        const QString folder = QFileInfo(target).absolutePath();
        if (!QFileInfo(folder).isDir())
        {
            // Removed underneath: made again, private as it was made first.
            if (!QDir().mkpath(folder))
            {
                lastError = QStringLiteral("mkpath %1").arg(folder);
                return false;
            }
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        const QByteArray text = ovIniFile::iniText(keys);
        QSaveFile file(target);
        const bool written =
            file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && ovCommitSaveFile(file);
        lastError = written ? QString() : file.errorString();
        if (!written)
            return false;
        // Saved only once the file reads back as written: the records are kept until then.
        QFile back(target);
        if (!back.open(QIODevice::ReadOnly) || back.size() != text.size() || back.readAll() != text)
        {
            lastError = QStringLiteral("%1 does not read back as written").arg(target);
            return false;
        }
        return true;
    }
    // Keeps all of it for the next start as the kept journals are kept: never through a link nor
    // into anything but a file of ours, and on the disk before it counts.
    bool keepAt(const QString& target) const { return ovKeptJournal::writeOwnFile(target, ovIniFile::iniText(keys)); }
    // The file system's words for the last write that failed.
    mutable QString lastError;
};

namespace {
QList<ovbStatus_Detail*>& livePanels()
{
    static QList<ovbStatus_Detail*> panels;
    return panels;
}

const QString kListFile = QStringLiteral(".orviTrayRecord.ini");
constexpr int kMaxNameLength = 100;
constexpr int kSequenceToStart = 5;
// How far the detail panel's tab bar stands in from the left of its tab widget.
constexpr int kTabBarIndent = 10;

// Tool families of the summary, by robot type code.
enum Family
{
    General,
    Mlcc,
    Qfp,
    Bga,
    Mic,
    FamilyCount
};

int familyOf(int type)
{
    switch (type)
    {
    case RobotRect:
    case RobotPolygon:
        return General;
    case RobotMLCC:
        return Mlcc;
    case RobotQFP:
        return Qfp;
    case RobotBGA:
        return Bga;
    case RobotRing:
        return Mic;
    }
    return -1;
}

struct Counts
{
    int total = 0;
    int good = 0;
    int ng = 0;
};

// The families as the summary names them, in the interface language at the time it is shown.
const char* const kFamilyNames[FamilyCount] = {
    QT_TRANSLATE_NOOP("ovbStatus_Detail", "general"), QT_TRANSLATE_NOOP("ovbStatus_Detail", "mlcc"),
    QT_TRANSLATE_NOOP("ovbStatus_Detail", "qfp"), QT_TRANSLATE_NOOP("ovbStatus_Detail", "bga"),
    QT_TRANSLATE_NOOP("ovbStatus_Detail", "mic")};

QString detailText(const char* source)
{
    return QCoreApplication::translate("ovbStatus_Detail", source);
}

// The summary is only shown (the records hold numbers): it is written in the interface language
// each time, and again when the language changes.
QString summary(const QString& title, const Counts& boards, const Counts* families, bool padded)
{
    const auto n = [padded](int v) {
        return padded ? QStringLiteral("%1").arg(v, 5) : QStringLiteral("&nbsp;") + QString::number(v);
    };
    const auto counts = [&n](const char* source, const Counts& c) {
        return detailText(source).toHtmlEscaped().arg(n(c.total), n(c.good), n(c.ng));
    };
    QString text = QStringLiteral("<h2><b><font color=\"#FF0000\">%1</font></b></h2>")
                       .arg(detailText(QT_TRANSLATE_NOOP("ovbStatus_Detail", "Tray: %1"))
                                .toHtmlEscaped()
                                .arg(title.toHtmlEscaped()));
    text += QStringLiteral("<h3><b>&nbsp;%1</b></h3>")
                .arg(counts(QT_TRANSLATE_NOOP("ovbStatus_Detail", "Boards:   total=%1, good=%2, ng=%3"), boards));
    // The family names line up on their colons.
    const char* indents[FamilyCount] = {"", "&nbsp;&nbsp;&nbsp;", "&nbsp;&nbsp;&nbsp;&nbsp;",
                                        "&nbsp;&nbsp;&nbsp;&nbsp;", "&nbsp;&nbsp;&nbsp;&nbsp;"};
    text += QStringLiteral("<b>");
    for (int f = 0; f < FamilyCount; ++f)
    {
        const QString line = detailText(QT_TRANSLATE_NOOP("ovbStatus_Detail", "%1: total=%2, good=%3, ng=%4"))
                                 .toHtmlEscaped()
                                 .arg(detailText(kFamilyNames[f]).toHtmlEscaped(), n(families[f].total),
                                      n(families[f].good), n(families[f].ng));
        text += QStringLiteral("<font size=\"4\">%1%2</font><br>").arg(QLatin1String(indents[f]), line);
    }
    text += QStringLiteral("</b>");
    return text;
}

// The summary of these counts, to be written again in each new interface language.
std::function<QString()> summaryOf(const QString& title, const Counts& boards, const Counts* families, bool padded,
                                   const char* ownTitle = nullptr)
{
    const QVector<Counts> kept(families, families + FamilyCount);
    return [title, boards, kept, padded, ownTitle] {
        return summary(ownTitle ? detailText(ownTitle) : title, boards, kept.constData(), padded);
    };
}

QLabel* picture(QWidget* parent, const char* name, const char* icon)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    label->setMaximumSize(16, 16);
    label->setScaledContents(true);
    label->setPixmap(QPixmap(QString::fromLatin1(icon)));
    return label;
}
// The tray's name in the room the captions leave: cut short with an ellipsis where that room is
// too small, whole in its tooltip.
class TrayNameLabel : public QLabel
{
public:
    explicit TrayNameLabel(QWidget* parent) : QLabel(parent) {}
    void setName(const QString& name)
    {
        m_name = name;
        setToolTip(name);
        fit();
        updateGeometry();
    }
    QString name() const { return m_name; }
    // Asks for the whole name; shrinks (with the ellipsis) only when the line has no more room.
    QSize sizeHint() const override
    {
        const QSize hint = QLabel::sizeHint();
        const int margins = hint.width() - fontMetrics().horizontalAdvance(text());
        return QSize(fontMetrics().horizontalAdvance(m_name) + qMax(0, margins), hint.height());
    }
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        fit();
    }

private:
    void fit() { setText(fontMetrics().elidedText(m_name, Qt::ElideRight, qMax(0, contentsRect().width()))); }
    QString m_name;
};
} // namespace

// --- compact panel

ovbStatus_Simple::ovbStatus_Simple(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ovbStatus_Simple"));
    resize(815, 24);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setMinimumHeight(24);
    setMaximumHeight(24);
    setStyleSheet(QStringLiteral("QWidget {background-color:rgb(26,26,26);}QFrame {background-color:rgb(26,26,26); "
                                 "color:rgb(168,168,168)}"));
    auto* outer = new QHBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    outer->addWidget(frame);
    auto* row = new QHBoxLayout(frame);
    // Tight: the line lies under a view that a dock beside it leaves narrow, and its captions end
    // in their own spaces.
    row->setSpacing(3);
    row->setContentsMargins(4, 1, 4, 1);
    const auto caption = [this, frame](const char* name, const char* text, const char* tip) {
        auto* label = new QLabel(frame);
        label->setObjectName(QString::fromLatin1(name));
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        m_texts.append({label, QByteArray(text)});
        m_captions.append(label);
        label->setToolTip(tr(tip));
        return label;
    };
    const auto value = [frame](const char* name, const QString& text) {
        auto* label = new QLabel(text, frame);
        label->setObjectName(QString::fromLatin1(name));
        label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        return label;
    };
    QLabel* p9 = picture(frame, "label_9", ":/ORVI/Icons/board/grid_26.svg");
    p9->setToolTip(tr("Current Tray"));
    row->addWidget(p9);
    row->addWidget(caption("label_4", QT_TRANSLATE_NOOP("ovbStatus_Simple", "Current tray : "),
                           QT_TRANSLATE_NOOP("ovbStatus_Simple", "Current Tray")));
    lb_current = new TrayNameLabel(frame);
    lb_current->setObjectName(QStringLiteral("lb_current"));
    row->addWidget(lb_current);
    // A long tray name takes the room left over, never the captions' room: the view beside a
    // dock on a 1600 px screen is narrow. The numbers keep the width of their digits, so the
    // room left over goes to the name.
    lb_current->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QLabel* p7 = picture(frame, "label_7", ":/ORVI/Icons/board/sum.svg");
    p7->setToolTip(tr("Board Count"));
    row->addWidget(p7);
    row->addWidget(caption("label_8", QT_TRANSLATE_NOOP("ovbStatus_Simple", "Total Board :"),
                           QT_TRANSLATE_NOOP("ovbStatus_Simple", "Board Count")));
    row->addWidget(lb_total = value("lb_total", QStringLiteral("0")));
    QLabel* p3 = picture(frame, "label_3", ":/ORVI/Icons/board/ok_26.svg");
    p3->setToolTip(tr("Good Count"));
    row->addWidget(p3);
    row->addWidget(caption("label_5", QT_TRANSLATE_NOOP("ovbStatus_Simple", "Good :"),
                           QT_TRANSLATE_NOOP("ovbStatus_Simple", "Good Count")));
    row->addWidget(lb_good = value("lb_good", QStringLiteral("0")));
    QLabel* p1 = picture(frame, "label", ":/ORVI/Icons/board/cancel_26.svg");
    p1->setToolTip(tr("NG Count"));
    row->addWidget(p1);
    row->addWidget(caption("label_6", QT_TRANSLATE_NOOP("ovbStatus_Simple", "NG : "),
                           QT_TRANSLATE_NOOP("ovbStatus_Simple", "NG Count")));
    row->addWidget(lb_ng = value("lb_ng", QStringLiteral("0")));
    tb_open = new QToolButton(frame);
    tb_open->setObjectName(QStringLiteral("tb_open"));
    tb_open->setIcon(QIcon(QStringLiteral(":/ORVI/Icons/board/open_26.svg")));
    tb_open->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tb_open->setAutoRaise(true);
    row->addWidget(tb_open);
    m_texts.append({tb_open, QByteArray(QT_TR_NOOP("Open"))});
    connect(tb_open, &QToolButton::clicked, this, &ovbStatus_Simple::sigShowDetail);
    retranslateUi();
}

void ovbStatus_Simple::retranslateUi()
{
    setWindowTitle(tr("Simple Status"));
    for (const auto& [widget, text] : qAsConst(m_texts))
    {
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(tr(text.constData()));
        else if (auto* button = qobject_cast<QToolButton*>(widget))
            button->setText(tr(text.constData()));
    }
}

void ovbStatus_Simple::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        retranslateUi();
        fitCaptions();
    }
    QWidget::changeEvent(event);
}

void ovbStatus_Simple::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitCaptions();
}

void ovbStatus_Simple::fitCaptions()
{
    // Under a view that docks at both sides leave narrow the captions would be cut: the icons
    // then stand alone before their numbers, each naming its count in its tool tip.
    auto* frame = findChild<QFrame*>(QStringLiteral("frame"), Qt::FindDirectChildrenOnly);
    QLayout* row = frame ? frame->layout() : nullptr;
    if (!row)
        return;
    int needed = row->minimumSize().width() + frame->frameWidth() * 2;
    for (QLabel* label : qAsConst(m_captions))
        if (label->isHidden())
            needed += label->sizeHint().width() + row->spacing();
    const bool shown = width() >= needed;
    for (QLabel* label : qAsConst(m_captions))
        label->setVisible(shown);
}

void ovbStatus_Simple::setCurrentTray(const QString& name)
{
    static_cast<TrayNameLabel*>(lb_current)->setName(name);
}
void ovbStatus_Simple::setTotalBoards(int n)
{
    lb_total->setNum(n);
}
void ovbStatus_Simple::setGoodBoards(int n)
{
    lb_good->setNum(n);
}
void ovbStatus_Simple::setNGBoards(int n)
{
    lb_ng->setNum(n);
}
void ovbStatus_Simple::setDetailShown(bool shown)
{
    // The button says what a click does, in the language of the moment (and of later changes).
    for (auto& entry : m_texts)
        if (entry.first == tb_open)
            entry.second = shown ? QByteArray(QT_TR_NOOP("Close")) : QByteArray(QT_TR_NOOP("Open"));
    retranslateUi();
}
QString ovbStatus_Simple::currentTray() const
{
    return static_cast<TrayNameLabel*>(lb_current)->name();
}
QString ovbStatus_Simple::counts() const
{
    return QStringLiteral("%1/%2/%3").arg(lb_total->text(), lb_good->text(), lb_ng->text());
}

// --- detail panel: form

QString ovbStatus_Detail::defaultFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("ORVI/.ovrecords"));
}

ovbStatus_Detail::ovbStatus_Detail(QWidget* parent, const QString& folder)
    : QWidget(parent), m_folder(folder.isEmpty() ? defaultFolder() : folder)
{
    setupUi();
    // The folder holds names that become file names: only its owner may write into it.
    QDir().mkpath(m_folder);
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    livePanels().append(this);
    // Records that could not be written are tried again with every other store's kept writes.
    ovKeeper::instance()->add(
        this, [this] { return !unsavedFiles().isEmpty(); }, [this] { slotRetrySaves(); },
        [this] { return holdsUnkept(); });
    takeUpUnsaved();
    m_list = readStore(QDir(m_folder).filePath(kListFile), true);

    m_menu = new QMenu(m_table);
    QAction* remove = m_menu->addAction(tr("Remove"));
    QAction* removeAll = m_menu->addAction(tr("Remove All"));
    connect(remove, &QAction::triggered, this, &ovbStatus_Detail::slotRemoveRecords);
    connect(removeAll, &QAction::triggered, this, &ovbStatus_Detail::slotRemoveAllRecords);
    connect(m_selection, &QItemSelectionModel::selectionChanged, this, &ovbStatus_Detail::slotTraySelectionChanged);
    connect(m_table, &QTableView::customContextMenuRequested, this, &ovbStatus_Detail::slotShowContextMenu);
    connect(m_model, &QStandardItemModel::itemChanged, this, &ovbStatus_Detail::slotItemChanged);

    QStringList names;
    for (const QString& key : m_list->childKeys())
    {
        if (!isValidTrayName(key))
            continue;
        names << key;
        // A record that cannot be read is kept aside; the tray stays listed and starts empty.
        readStore(trayPath(key), false);
    }
    loadTrays(names, true);
}

ovbStatus_Detail::~ovbStatus_Detail()
{
    // An editor still open in the table commits when the closing window takes its focus, after
    // this part of the panel is gone: what it holds is not taken.
    disconnect(m_model, nullptr, this, nullptr);
    disconnect(m_selection, nullptr, this, nullptr);
    livePanels().removeAll(this);
    slotRetrySaves();
    ovStoreFaults::clear(QStringLiteral("trays:") + m_folder);
    const QStringList unsaved = unsavedFiles();
    if (unsaved.isEmpty())
        return;
    // Kept where the next start takes them up; said on the log hub and the error channel, as
    // the window is going.
    const QString keep = unsavedFolder();
    QDir().mkpath(keep);
    QStringList kept;
    std::vector<ovbTrayStore*> stores = {m_list.get(), m_current.get()};
    for (const auto& held : m_held)
        stores.push_back(held.get());
    for (ovbTrayStore* store : stores)
        if (store && store->unsaved && store->keepAt(QDir(keep).filePath(QFileInfo(store->path).fileName())))
            kept << store->path;
    const QString text =
        kept.size() == unsaved.size()
            ? tr("The tray records %1 could not be written before ORVI ended; they are kept in %2 and written at "
                 "the next start.")
                  .arg(unsaved.join(QStringLiteral(", ")), keep)
            : tr("The tray records %1 could not be written before ORVI ended, nor kept for the next start; what "
                 "they hold since their last save is lost.")
                  .arg(unsaved.join(QStringLiteral(", ")));
    ovLog::log(text, 2);
    qCWarning(ovTrace).noquote() << text;
}

QString ovbStatus_Detail::unsavedFolder() const
{
    // Beside the user's other program data, away from the records folder that could not be
    // written; one folder per records folder.
    const QByteArray key =
        QCryptographicHash::hash(QFileInfo(m_folder).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("ORVI/unsaved-tray-records/") + QString::fromLatin1(key.left(16)));
}

void ovbStatus_Detail::takeUpUnsaved()
{
    const QString keep = unsavedFolder();
    const QFileInfoList files = QDir(keep).entryInfoList({QStringLiteral("*.ini")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& file : files)
    {
        const QString name = file.fileName();
        if (name != kListFile && !isValidTrayName(name.chopped(4)))
            continue;
        QByteArray bytes;
        QSettings::SettingsMap keys;
        if (!ovRegularFile::read(file.absoluteFilePath(), &bytes, ovIniFile::kMaxBytes) ||
            !ovIniFile::isSafeText(bytes) || !ovIniFile::parse(bytes, keys))
            continue;
        ovbTrayStore store(QDir(m_folder).filePath(name));
        store.keys = keys;
        if (store.write())
        {
            QFile::remove(file.absoluteFilePath());
            ovLog::log(tr("The tray records %1 kept when ORVI last ended are written now.").arg(store.path), 1);
        }
        else
            ovLog::log(tr("The tray records %1 kept when ORVI last ended still cannot be written; they stay in %2.")
                           .arg(store.path, keep),
                       2);
    }
    QDir().rmdir(keep);
}

std::unique_ptr<ovbTrayStore> ovbStatus_Detail::readStore(const QString& path, bool isList)
{
    auto store = std::make_unique<ovbTrayStore>(path);
    if (path.isEmpty())
        return store;
    QByteArray bytes;
    ovRegularFile::Error error = ovRegularFile::Error::None;
    QString reason;
    if (ovRegularFile::read(path, &bytes, ovIniFile::kMaxBytes, &error))
    {
        QSettings::SettingsMap keys;
        if (!ovDamagedFile::isForeignIniText(bytes, &reason) && ovIniFile::isSafeText(bytes, &reason))
        {
            if (ovIniFile::parse(bytes, keys))
            {
                store->keys = keys;
                return store;
            }
            reason = tr("it is no settings file");
        }
    }
    else if (error == ovRegularFile::Error::Missing)
        return store;
    else
        reason = ovRegularFile::message(path, error);
    const QString aside = ovDamagedFile::setAside(path);
    if (isList)
    {
        // The trays' own files name their first images: the list is made again from them.
        const QStringList files = QDir(m_folder).entryList({QStringLiteral("*.ini")}, QDir::Files);
        for (const QString& file : files)
        {
            const QString name = file.chopped(4);
            QByteArray tray;
            QSettings::SettingsMap keys;
            if (!isValidTrayName(name) ||
                !ovRegularFile::read(QDir(m_folder).filePath(file), &tray, ovIniFile::kMaxBytes) ||
                !ovIniFile::isSafeText(tray) || !ovIniFile::parse(tray, keys))
                continue;
            store->keys.insert(name, keys.value(QStringLiteral("FileMagic")).toString());
        }
        save(*store);
    }
    ovLog::log(aside.isEmpty() ? tr("The tray records %1 cannot be read (%2) and could not be set aside; new records "
                                    "are started.")
                                     .arg(path, reason)
                               : tr("The tray records %1 cannot be read (%2); the file was kept as %3 and new "
                                    "records are started.")
                                     .arg(path, reason, aside),
               2);
    return store;
}

bool ovbStatus_Detail::save(ovbTrayStore& store)
{
    const bool wasUnsaved = store.unsaved;
    const QString keptCopy = QDir(unsavedFolder()).filePath(QFileInfo(store.path).fileName());
    if (store.write())
    {
        store.unsaved = false;
        // The copy kept for the next start is older than what is written now.
        if (store.keptForNextStart && ovKeptJournal::refusedPlace(keptCopy).isEmpty())
            QFile::remove(keptCopy);
        store.keptForNextStart = false;
        if (wasUnsaved)
            ovLog::log(tr("The tray records %1 are written again.").arg(store.path), 1);
        return true;
    }
    store.unsaved = true;
    // Kept at once where the next start takes it up, should the program end before it is written.
    QDir().mkpath(unsavedFolder());
    store.keptForNextStart = store.keepAt(keptCopy);
    // Said once until it is written again, not at every frame.
    if (!wasUnsaved)
        ovLog::log(tr("The tray records %1 could not be written; the file keeps its previous contents and the new "
                      "records are kept and written as soon as they can be.")
                       .arg(store.path),
                   2);
    const QString path = store.path;
    ovStoreFaults::set(QStringLiteral("trays:") + m_folder,
                       ovStoreFault{[] {
                                        return tr("Tray records are not written yet; they are kept and written as "
                                                  "soon as they can be.");
                                    },
                                    [path] { return tr("The tray records %1 cannot be written.").arg(path); },
                                    store.lastError});
    ovKeeper::instance()->wake();
    return false;
}

void ovbStatus_Detail::releaseCurrent()
{
    if (m_current && m_current->unsaved)
        m_held.push_back(std::move(m_current));
    m_current.reset();
}

void ovbStatus_Detail::slotRetrySaves()
{
    if (m_list && m_list->unsaved)
        save(*m_list);
    if (m_current && m_current->unsaved)
        save(*m_current);
    for (auto it = m_held.begin(); it != m_held.end();)
        it = save(**it) ? m_held.erase(it) : it + 1;
    if (unsavedFiles().isEmpty())
        ovStoreFaults::clear(QStringLiteral("trays:") + m_folder);
}

void ovbStatus_Detail::forgetUnsaved(const QString& path)
{
    // A tray the user removed does not come back: neither its records still waiting to be
    // written nor the copy kept of them for the next start.
    m_held.erase(std::remove_if(m_held.begin(), m_held.end(),
                                [&path](const std::unique_ptr<ovbTrayStore>& held) { return held->path == path; }),
                 m_held.end());
    const QString kept = QDir(unsavedFolder()).filePath(QFileInfo(path).fileName());
    if (ovKeptJournal::refusedPlace(kept).isEmpty())
        QFile::remove(kept);
}

bool ovbStatus_Detail::holdsUnkept() const
{
    std::vector<const ovbTrayStore*> stores = {m_list.get(), m_current.get()};
    for (const auto& held : m_held)
        stores.push_back(held.get());
    for (const ovbTrayStore* store : stores)
        if (store && store->unsaved && !store->keptForNextStart)
            return true;
    return false;
}

QStringList ovbStatus_Detail::unsavedFilesOfAllPanels()
{
    QStringList files;
    for (const ovbStatus_Detail* panel : qAsConst(livePanels()))
        files << panel->unsavedFiles();
    return files;
}

QStringList ovbStatus_Detail::unsavedFiles() const
{
    QStringList files;
    if (m_list && m_list->unsaved)
        files << m_list->path;
    if (m_current && m_current->unsaved)
        files << m_current->path;
    for (const auto& held : m_held)
        files << held->path;
    return files;
}

void ovbStatus_Detail::setupUi()
{
    setObjectName(QStringLiteral("ovbStatus_Detail"));
    resize(1001, 300);
    setMinimumHeight(300);
    setMaximumHeight(300);
    auto* outer = new QHBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    outer->addWidget(frame);
    auto* grid = new QGridLayout(frame);
    m_grid = grid;
    auto* left = new QVBoxLayout();
    m_tableColumn = left;
    left->setSpacing(0);
    auto* strip = new QFrame(frame);
    strip->setObjectName(QStringLiteral("frame_3"));
    strip->setFrameShape(QFrame::StyledPanel);
    auto* stripLayout = new QHBoxLayout(strip);
    stripLayout->setSpacing(2);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    auto* line = new QFrame(strip);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    stripLayout->addWidget(line);
    left->addWidget(strip);
    // The table scrolls sideways when the view is narrow (a dock open beside it on a small
    // screen); its least width, set with its captions, shows its widest column whole.
    m_table = new QTableView(frame);
    m_table->setObjectName(QStringLiteral("tableView"));
    left->addWidget(m_table);
    grid->addLayout(left, 0, 0);
    auto* right = new QVBoxLayout();
    m_tabColumn = right;
    auto* tabFrame = new QFrame(frame);
    tabFrame->setObjectName(QStringLiteral("frame_2"));
    tabFrame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    tabFrame->setFrameShape(QFrame::StyledPanel);
    auto* tabGrid = new QGridLayout(tabFrame);
    tabGrid->setSpacing(0);
    tabGrid->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(tabFrame);
    m_tabs->setObjectName(QStringLiteral("tabWidget"));
    auto* statsTab = new QWidget();
    statsTab->setObjectName(QStringLiteral("tab_2"));
    auto* statsLayout = new QHBoxLayout(statsTab);
    statsLayout->setSpacing(0);
    statsLayout->setContentsMargins(0, 2, 0, 0);
    m_text = new QTextEdit(statsTab);
    m_text->setObjectName(QStringLiteral("textEdit"));
    m_text->setReadOnly(true);
    QFont font(QStringLiteral("Lucida Console"), 9);
    font.setStyleHint(QFont::Monospace);
    m_text->setFont(font);
    m_text->setStyleSheet(QStringLiteral("QTextEdit{border: 0px solid #404040; font:9pt \"Courier New\" ; }"));
    statsLayout->addWidget(m_text);
    auto* paramTab = new QWidget();
    paramTab->setObjectName(QStringLiteral("tab"));
    auto* paramLayout = new QVBoxLayout(paramTab);
    m_parameters = new QTextEdit(paramTab);
    m_parameters->setObjectName(QStringLiteral("te_parameters"));
    paramLayout->addWidget(m_parameters);
    m_tabs->addTab(statsTab, QString());
    m_tabs->addTab(paramTab, QString());
    m_tabs->setCurrentIndex(1);
    tabGrid->addWidget(m_tabs, 0, 0);
    right->addWidget(tabFrame);
    grid->addLayout(right, 0, 3);
    // Room beyond the least widths goes mostly to the table, whose columns are many.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(3, 2);

    m_model = new QStandardItemModel(0, 5, this);
    m_selection = new QItemSelectionModel(m_model, this);
    m_table->setModel(m_model);
    m_table->setSelectionModel(m_selection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setSortingEnabled(true);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(20);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_table->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section {background-color:rgb(64,64,64); border:1px solid "
                       "#202020;color:#808080;}QHeaderView::section:checked{background-color:gray;color:#FFFFFF;}"));
    m_table->setStyleSheet(QStringLiteral("QTableView {border:1px solid #404040}"));
    // A tab is as wide as its caption asks, 100 px at least.
    m_tabs->setStyleSheet(
        QStringLiteral("QTabWidget::tab-bar { background-color: rgb( 16,16,16); color : rgb(255,255,0); left: %1px}"
                       "QTabWidget::pane {background-color:rgb(24,24,24); border: 1px solid #404040;border-bottom: "
                       "2px solid #404040}QTabBar::tab { background-color: rgb(24,24,24); padding : 2px; min-width: "
                       "100px; font:bold; border-top-left-radius: 2px;border-top-right-radius: 2px;}"
                       "QTabBar::tab::hover {background: rgb(255,48,48);}QTabBar::tab:selected {background-color: "
                       "rgb(48,48,48); border-bottom:0px; border-color:rgb(64,64,64)}QTabBar::tab:!selected { "
                       "margin-top: 2px;  background-color: rgb(36,36,36); border-color:rgb(48,48,48)}")
            .arg(kTabBarIndent));
    retranslateUi();
}

void ovbStatus_Detail::fitToTexts(bool resetColumns)
{
    // Every column at least as wide as its caption and the sort arrow beside it; a column the
    // user widened stays so until the captions change. The last one fills the rest.
    QHeaderView* header = m_table->horizontalHeader();
    const int widths[] = {80, 100, 100, 100, 100};
    int widest = 0;
    for (int c = 0; c < m_model->columnCount(); ++c)
    {
        const int least = qMax(widths[qMin(c, 4)], header->sectionSizeHint(c));
        if (c + 1 < m_model->columnCount() && (resetColumns || header->sectionSize(c) < least))
            m_table->setColumnWidth(c, least);
        widest = qMax(widest, least);
    }
    m_table->setMinimumWidth(widest + 2 * m_table->frameWidth() + m_table->verticalScrollBar()->sizeHint().width());
    // Both tabs in sight, never behind scroll arrows: the tab widget is as wide as the indented
    // tab bar asks.
    m_tabs->setMinimumWidth(kTabBarIndent + m_tabs->tabBar()->sizeHint().width());
    arrangeColumns();
}

void ovbStatus_Detail::arrangeColumns()
{
    // Under a view that docks at both sides of a laptop's screen leave narrow, the table and the
    // tabs side by side would squeeze each other below what their captions need: the tabs then go
    // under the table, each at the panel's whole width.
    const QMargins margins = m_grid->contentsMargins();
    const int beside = m_tableColumn->minimumSize().width() + m_tabColumn->minimumSize().width() +
                       qMax(0, m_grid->horizontalSpacing()) + margins.left() + margins.right() +
                       2 * static_cast<QFrame*>(m_grid->parentWidget())->frameWidth();
    const bool under = width() < beside;
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    m_grid->getItemPosition(m_grid->indexOf(m_tabColumn), &row, &column, &rowSpan, &columnSpan);
    if (under == (row == 1))
        return;
    m_grid->removeItem(m_tabColumn);
    if (under)
        m_grid->addLayout(m_tabColumn, 1, 0);
    else
        m_grid->addLayout(m_tabColumn, 0, 3);
    m_grid->setColumnStretch(3, under ? 0 : 2);
    m_grid->setRowStretch(0, 1);
    m_grid->setRowStretch(1, under ? 1 : 0);
    // Laid out at once: the panel is read (and painted) at the width that chose the arrangement.
    m_grid->activate();
}

void ovbStatus_Detail::showEvent(QShowEvent* event)
{
    // The style sheets and the fonts are the window's by now.
    fitToTexts(false);
    QWidget::showEvent(event);
}

void ovbStatus_Detail::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrangeColumns();
}

void ovbStatus_Detail::retranslateUi()
{
    setWindowTitle(tr("Detail Status"));
    m_tabs->setTabText(0, tr("Statistics"));
    m_tabs->setTabText(1, tr("Parameters"));
    m_model->setHorizontalHeaderLabels({tr("TRAY"), tr("TOTAL BOARD"), tr("GOOD"), tr("NG"), tr("TIME")});
    fitToTexts(true);
}

void ovbStatus_Detail::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        retranslateUi();
        if (m_summary)
            m_text->setHtml(m_summary());
        if (m_ownTitle && m_simple)
            m_simple->setCurrentTray(tr(m_ownTitle));
    }
    QWidget::changeEvent(event);
}

QString ovbStatus_Detail::summaryText() const
{
    return m_text->toPlainText();
}

QString ovbStatus_Detail::summaryHtml() const
{
    return m_text->toHtml();
}

// --- names and files

bool ovbStatus_Detail::isValidTrayName(const QString& name)
{
    if (name.trimmed().isEmpty() || name.size() > kMaxNameLength || name.contains(QLatin1String("..")) ||
        name + QStringLiteral(".ini") == kListFile)
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c.category() == QChar::Other_Control)
            return false;
    return true;
}

QString ovbStatus_Detail::trayPath(const QString& name) const
{
    if (!isValidTrayName(name))
        return QString();
    const QDir dir(m_folder);
    const QString path = QDir::cleanPath(dir.filePath(name + QStringLiteral(".ini")));
    // The cleaned path must still name a file directly in the records folder.
    if (QFileInfo(path).absolutePath() != QFileInfo(QDir::cleanPath(dir.absolutePath())).absoluteFilePath())
        return QString();
    return path;
}

QString ovbStatus_Detail::fileMagic(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return QString();
    const QDateTime birth = info.birthTime();
    if (birth.isValid())
        return birth.toLocalTime().toString(Qt::ISODate);
    // No creation time on this file system: the file's identity as far as it can be seen.
    return QStringLiteral("%1|%2|%3")
        .arg(info.absoluteFilePath())
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch());
}

// --- recording

ovbTrayFrame ovbStatus_Detail::makeFrameRecord(int frame, int board, ovImage* image) const
{
    ovbTrayFrame record;
    record.frame = frame;
    record.board = board;
    record.good = !image->isNG();
    record.path = image->fullPath().isEmpty() ? image->name() : image->fullPath();
    record.image = image->id();
    for (ovMTBase* tool : image->measurementTools())
    {
        auto* robot = qobject_cast<ovbRobot*>(tool);
        if (!robot)
            continue;
        record.chips.append({robot->typeId(), robot->id(), robot->isResultGood(), robot->name()});
    }
    return record;
}

void ovbStatus_Detail::clearBoards()
{
    m_boards.clear();
    m_sequence = 0;
    m_lastBoard = -1;
    m_hasLastFrame = false;
    m_lastFrame = 0;
    m_pending.clear();
}

ovbTrayBoard* ovbStatus_Detail::boardRecord(int number)
{
    for (int i = m_boards.size() - 1; i >= 0; --i)
        if (m_boards[i].board == number)
            return &m_boards[i];
    return nullptr;
}

void ovbStatus_Detail::addInspectedImage(ovImage* image)
{
    if (!image)
        return;
    QString name = image->fileName();
    if (name.isEmpty())
        name = QFileInfo(image->name()).fileName();
    if (!name.startsWith(QLatin1String("Module")))
        return;
    static const QRegularExpression separators(QStringLiteral("[_|\\.]"));
    const QStringList parts = name.split(separators);
    if (parts.size() != 3)
        return;
    const int board = parts.at(0).mid(6).toInt();
    // "Frame3" gives 3; a part shorter than the five letters of "Frame" is the number itself
    // ("Module0_7.png" is frame 7).
    const QString framePart = parts.at(1);
    const int frameNumber = (framePart.size() < 5 ? framePart : framePart.mid(5)).toInt();
    const ovbTrayFrame frame = makeFrameRecord(frameNumber, board, image);

    if (board == 0 && frameNumber == 0)
        beginTray(frame);

    switch (m_state)
    {
    case Idle:
        return;
    case Collecting:
        if (!m_hasLastFrame || frameNumber == m_lastFrame + 1 || frameNumber == 0)
            ++m_sequence;
        else
            m_sequence = 0;
        m_hasLastFrame = true;
        m_lastFrame = frameNumber;
        m_lastBoard = board;
        m_pending.append(frame);
        if (m_sequence == kSequenceToStart)
            startTray();
        return;
    case Recording:
        break;
    }
    if (!(frameNumber == 0 || (m_hasLastFrame && frameNumber == m_lastFrame + 1)))
    {
        qCDebug(ovTrace) << "auto inspection stopped";
        m_state = Idle;
        clearBoards();
        return;
    }
    ovbTrayBoard* record = boardRecord(board);
    if (frameNumber == 0 && record)
    {
        record->droppedNG = !record->good;
        record->frames.clear();
    }
    if (!record)
    {
        // A board first seen above frame 0 is counted as well, so the live counts agree with
        // what the file gives when it is read again.
        m_boards.append(ovbTrayBoard{board, true, {}});
        record = &m_boards.last();
    }
    qCDebug(ovTrace) << "add new frame : " << frameNumber;
    if (!frame.good)
        record->good = false;
    record->frames.append(frame);
    m_hasLastFrame = true;
    m_lastFrame = frameNumber;
    m_lastBoard = board;
    writeFrame(frame);
    updateCurrentTray();
}

void ovbStatus_Detail::beginTray(const ovbTrayFrame& first)
{
    m_state = Collecting;
    clearBoards();
    m_text->clear();
    m_ownTitle = nullptr;
    m_summary = [] { return QStringLiteral("<p>%1</p>").arg(tr("Preparing new Tray...").toHtmlEscaped()); };
    m_text->setHtml(m_summary());
    // The same first image inspected again replaces its earlier record. A tray without a
    // fingerprint is never taken for another one.
    const QString magic = fileMagic(first.path);
    if (magic.isEmpty())
        return;
    bool changed = false;
    for (const QString& key : m_list->childKeys())
    {
        if (m_list->keys.value(key).toString() != magic || !isValidTrayName(key))
            continue;
        const QList<QStandardItem*> rows = m_model->findItems(key, Qt::MatchExactly, 0);
        if (rows.size() == 1)
            m_model->removeRow(rows.first()->row());
        const QString path = trayPath(key);
        if (key == m_currentName)
            m_current.reset();
        // Records of that tray still waiting to be written are replaced as well.
        if (!path.isEmpty())
        {
            QFile::remove(path);
            forgetUnsaved(path);
        }
        m_list->keys.remove(key);
        changed = true;
        m_text->append(QStringLiteral("Dataset exists, will update it.."));
        m_reusedName = key;
    }
    if (changed)
        save(*m_list);
}

void ovbStatus_Detail::startTray()
{
    qCDebug(ovTrace) << "add a new tray, process previous frames";
    QString name = m_reusedName;
    m_reusedName.clear();
    if (name.isEmpty())
    {
        int highest = 0;
        for (int row = 0; row < m_model->rowCount(); ++row)
        {
            const QString text = m_model->item(row, 0)->text();
            if (text.startsWith(QLatin1String("Tray_")))
                highest = qMax(highest, text.mid(5).toInt());
        }
        name = QStringLiteral("Tray_%1").arg(highest + 1);
    }
    m_currentName = name;
    const QString start = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    releaseCurrent();
    const QString path = trayPath(name);
    if (path.isEmpty())
    {
        m_state = Idle;
        clearBoards();
        return;
    }
    // A file left under that name starts empty.
    m_current = std::make_unique<ovbTrayStore>(path);
    QString magic;
    for (const ovbTrayFrame& f : qAsConst(m_pending))
        if (f.board == 0 && f.frame == 0)
            magic = fileMagic(f.path);
    m_list->keys.insert(name, magic);
    save(*m_list);
    m_current->keys.insert(QStringLiteral("Time_InspectionFinished"), start);
    m_current->keys.insert(QStringLiteral("FileMagic"), magic);
    appendRow(name, 0, 0, 0, start);
    m_currentRow = QPersistentModelIndex(m_model->index(m_model->rowCount() - 1, 0));
    m_selection->clearSelection();
    m_selection->select(m_currentRow, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    m_state = Recording;
    m_boards.clear();
    const QList<ovbTrayFrame> pending = m_pending;
    m_pending.clear();
    for (const ovbTrayFrame& f : pending)
    {
        ovbTrayBoard* board = boardRecord(f.board);
        if (!board)
        {
            m_boards.append(ovbTrayBoard{f.board, true, {}});
            board = &m_boards.last();
        }
        if (!f.good)
            board->good = false;
        updateCurrentTray();
        writeFrame(f);
        board->frames.append(f);
        m_hasLastFrame = true;
        m_lastFrame = f.frame;
        m_lastBoard = f.board;
    }
    updateCurrentTray();
}

void ovbStatus_Detail::writeFrame(const ovbTrayFrame& frame)
{
    if (!m_current)
        return;
    const QString group = QStringLiteral("Board%1/Frame%2/").arg(frame.board).arg(frame.frame);
    m_current->keys.insert(group + QStringLiteral("IsGood"), frame.good);
    for (const ovbTrayChip& chip : frame.chips)
    {
        // As QSettings takes a key: a "/" in a tool's name is a group separator, doubled ones one.
        QString key = QStringLiteral("Chip_%1_%2_%3").arg(chip.id).arg(chip.type).arg(chip.name);
        while (key.contains(QLatin1String("//")))
            key.replace(QLatin1String("//"), QLatin1String("/"));
        if (key.endsWith(QLatin1Char('/')))
            key.chop(1);
        m_current->keys.insert(group + key, chip.good);
    }
    // Earlier trays' records still waiting are tried with it, and a list removed underneath
    // comes back with it.
    if (save(*m_current) && (!m_held.empty() || m_list->unsaved || !QFileInfo::exists(m_list->path)))
    {
        save(*m_list);
        slotRetrySaves();
    }
}

void ovbStatus_Detail::rewriteFrame(const ovbTrayFrame& frame)
{
    if (!m_current)
        return;
    const QString group = QStringLiteral("Board%1/Frame%2/").arg(frame.board).arg(frame.frame);
    for (auto it = m_current->keys.begin(); it != m_current->keys.end();)
        it = it.key().startsWith(group) ? m_current->keys.erase(it) : std::next(it);
    writeFrame(frame);
}

void ovbStatus_Detail::slotBoardVerdictChanged(ovImage* image)
{
    if (!image || image->id().isEmpty())
        return;
    const QString id = image->id();
    const auto follow = [this, image](ovbTrayFrame& frame) {
        ovbTrayFrame now = makeFrameRecord(frame.frame, frame.board, image);
        now.path = frame.path;
        frame = now;
    };
    // Frames still waiting for their tray are written as they are now when it starts.
    for (ovbTrayFrame& frame : m_pending)
        if (frame.image == id)
            follow(frame);
    bool changed = false;
    for (ovbTrayBoard& board : m_boards)
    {
        bool touched = false;
        for (ovbTrayFrame& frame : board.frames)
        {
            if (frame.image != id)
                continue;
            follow(frame);
            rewriteFrame(frame);
            touched = true;
        }
        if (!touched)
            continue;
        // One board, one count, under the verdict its frames give now.
        board.good = !board.droppedNG && std::all_of(board.frames.cbegin(), board.frames.cend(),
                                                     [](const ovbTrayFrame& frame) { return frame.good; });
        changed = true;
    }
    if (changed)
        updateCurrentTray();
}

void ovbStatus_Detail::stopRecording()
{
    m_state = Idle;
    clearBoards();
    m_current.reset();
    m_currentName.clear();
    m_currentRow = QPersistentModelIndex();
}

// --- table and summary

void ovbStatus_Detail::appendRow(const QString& name, int boards, int good, int ng, const QString& time)
{
    QList<QStandardItem*> items;
    auto* nameItem = new QStandardItem(name);
    nameItem->setAccessibleText(name);
    items << nameItem;
    for (const QString& text : {QString::number(boards), QString::number(good), QString::number(ng), time})
    {
        auto* item = new QStandardItem(text);
        item->setTextAlignment(Qt::AlignCenter);
        item->setEditable(false);
        items << item;
    }
    // The table must hear of the row: with the model's signals blocked the view never gave it a
    // height, and the row was there but could not be seen.
    m_model->appendRow(items);
}

void ovbStatus_Detail::loadTrays(const QStringList& names, bool addRows)
{
    Counts total;
    Counts families[FamilyCount];
    for (const QString& name : names)
    {
        const QString path = trayPath(name);
        if (path.isEmpty())
            continue;
        QSettings store(path, ovIniFile::savedFormat());
        Counts tray;
        for (const QString& boardGroup : store.childGroups())
        {
            if (!boardGroup.startsWith(QLatin1String("Board")))
                continue;
            store.beginGroup(boardGroup);
            bool good = true;
            for (const QString& frameGroup : store.childGroups())
            {
                if (!frameGroup.startsWith(QLatin1String("Frame")))
                    continue;
                store.beginGroup(frameGroup);
                good = good && store.value(QStringLiteral("IsGood"), false).toBool();
                for (const QString& key : store.childKeys())
                {
                    if (!key.startsWith(QLatin1String("Chip")))
                        continue;
                    // A key without a type part counts in no family.
                    const QStringList parts = key.split(QLatin1Char('_'));
                    const int family = parts.size() > 2 ? familyOf(parts.at(2).toInt()) : -1;
                    if (family < 0)
                        continue;
                    const bool chipGood = store.value(key, false).toBool();
                    ++families[family].total;
                    ++(chipGood ? families[family].good : families[family].ng);
                }
                store.endGroup();
            }
            store.endGroup();
            ++tray.total;
            ++(good ? tray.good : tray.ng);
        }
        total.total += tray.total;
        total.good += tray.good;
        total.ng += tray.ng;
        if (addRows)
            appendRow(name, tray.total, tray.good, tray.ng,
                      store.value(QStringLiteral("Time_InspectionFinished")).toString());
    }
    // "No Trays" and "Multi-Trays" are the panel's own words, written in each new language; a
    // tray's name is the user's.
    const char* const ownTitle = names.isEmpty()     ? QT_TR_NOOP("No Trays")
                                 : names.size() == 1 ? nullptr
                                                     : QT_TR_NOOP("Multi-Trays");
    m_ownTitle = ownTitle;
    const QString title = ownTitle ? tr(ownTitle) : names.first();
    m_title = title;
    if (m_simple)
    {
        m_simple->setCurrentTray(title);
        m_simple->setTotalBoards(total.total);
        m_simple->setGoodBoards(total.good);
        m_simple->setNGBoards(total.ng);
    }
    m_summary = summaryOf(title, total, families, false, ownTitle);
    m_text->clear();
    m_text->setHtml(m_summary());
}

void ovbStatus_Detail::setSimplePanel(ovbStatus_Simple* simple)
{
    m_simple = simple;
    if (m_simple)
        m_simple->setCurrentTray(m_ownTitle ? tr(m_ownTitle) : m_title);
}

void ovbStatus_Detail::updateCurrentTray()
{
    Counts boards;
    Counts families[FamilyCount];
    for (const ovbTrayBoard& board : qAsConst(m_boards))
    {
        ++boards.total;
        ++(board.good ? boards.good : boards.ng);
        for (const ovbTrayFrame& frame : board.frames)
            for (const ovbTrayChip& chip : frame.chips)
            {
                const int family = familyOf(chip.type);
                if (family < 0)
                    continue;
                ++families[family].total;
                ++(chip.good ? families[family].good : families[family].ng);
            }
    }
    // The row of the tray being recorded, wherever sorting has moved it.
    QString title = m_currentName;
    if (m_currentRow.isValid())
    {
        const int row = m_currentRow.row();
        m_model->item(row, 1)->setData(boards.total, Qt::DisplayRole);
        m_model->item(row, 2)->setData(boards.good, Qt::DisplayRole);
        m_model->item(row, 3)->setData(boards.ng, Qt::DisplayRole);
        title = m_model->item(row, 0)->text();
    }
    m_title = title;
    if (m_simple)
    {
        m_simple->setCurrentTray(title);
        m_simple->setTotalBoards(boards.total);
        m_simple->setGoodBoards(boards.good);
        m_simple->setNGBoards(boards.ng);
    }
    m_ownTitle = nullptr;
    m_summary = summaryOf(title, boards, families, true);
    m_text->clear();
    m_text->setHtml(m_summary());
}

void ovbStatus_Detail::slotTraySelectionChanged(const QItemSelection&, const QItemSelection&)
{
    const QModelIndexList rows = m_selection->selectedRows(0);
    if (rows.isEmpty())
        return;
    QStringList names;
    for (const QModelIndex& index : rows)
        names << index.data().toString();
    loadTrays(names, false);
}

void ovbStatus_Detail::slotShowContextMenu(const QPoint& pos)
{
    m_menu->popup(m_table->viewport()->mapToGlobal(pos));
}

void ovbStatus_Detail::slotRemoveRecords()
{
    QModelIndexList rows = m_selection->selectedRows(0);
    while (!rows.isEmpty())
    {
        const QString name = rows.first().data(Qt::AccessibleTextRole).toString().isEmpty()
                                 ? rows.first().data().toString()
                                 : rows.first().data(Qt::AccessibleTextRole).toString();
        // Removing the tray being recorded ends the recording rather than leaving its store
        // writing into a file nobody lists.
        if (!m_currentName.isEmpty() && name == m_currentName)
            stopRecording();
        const QString path = trayPath(name);
        if (!path.isEmpty())
        {
            QFile::remove(path);
            forgetUnsaved(path);
        }
        m_model->removeRow(rows.first().row());
        rows = m_selection->selectedRows(0);
        if (isValidTrayName(name))
            m_list->keys.remove(name);
        m_text->clear();
    }
    save(*m_list);
}

void ovbStatus_Detail::slotRemoveAllRecords()
{
    m_table->selectAll();
    slotRemoveRecords();
}

void ovbStatus_Detail::slotItemChanged(QStandardItem* item)
{
    qCDebug(ovTrace) << "Item changed : " << item->row() << ", " << item->column();
    const QString oldName = item->accessibleText();
    if (item->column() != 0 || oldName.isEmpty())
        return;
    const QString newName = item->text();
    if (newName == oldName)
        return;
    const QString from = trayPath(oldName);
    const QString to = trayPath(newName);
    const auto restore = [&] {
        const bool blocked = m_model->blockSignals(true);
        item->setText(oldName);
        m_model->blockSignals(blocked);
    };
    // A name that would leave the records folder, or that another tray has, is refused.
    if (from.isEmpty() || to.isEmpty() || QFileInfo::exists(to) || m_list->keys.contains(newName))
    {
        restore();
        ovLog::log(tr("The tray %1 keeps its name: \"%2\" cannot name a tray here.").arg(oldName, newName), 2);
        return;
    }
    // The file and the list change together or not at all: a rename that fails leaves the tray
    // listed under its name, its records in its file, and the recording going on there.
    const bool recording = oldName == m_currentName && m_current;
    bool moved = false;
    if (recording)
        moved = m_current->writeTo(to); // the store holds the whole tray, written or not
    else
        moved = std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    const QString why = moved || recording ? QString() : QString::fromLocal8Bit(std::strerror(errno));
    if (moved)
    {
        const QVariant magic = m_list->keys.value(oldName);
        m_list->keys.remove(oldName);
        m_list->keys.insert(newName, magic);
        if (!m_list->write())
        {
            m_list->keys.remove(newName);
            m_list->keys.insert(oldName, magic);
            if (recording)
                QFile::remove(to);
            else
                std::rename(QFile::encodeName(to).constData(), QFile::encodeName(from).constData());
            moved = false;
        }
    }
    if (!moved)
    {
        restore();
        ovLog::log(tr("The tray %1 could not be renamed to %2%3; it keeps its name and its records.")
                       .arg(oldName, newName, why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why)),
                   2);
        return;
    }
    m_list->unsaved = false;
    if (recording)
    {
        // The tray being recorded goes on growing under its new name.
        QFile::remove(from);
        m_current->path = to;
        m_current->unsaved = false;
        m_currentName = newName;
    }
    else if (oldName == m_currentName)
        m_currentName = newName;
    const bool blocked = m_model->blockSignals(true);
    item->setAccessibleText(newName);
    m_model->blockSignals(blocked);
    slotTraySelectionChanged(QItemSelection(), QItemSelection());
}
