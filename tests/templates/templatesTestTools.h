// Shared set-up of the template and scene tests: scripted answers to the file prompts and the
// manager's open dialog, administrator rights for the test process, a small region tool and a
// robot with pins, and helpers that read files back.
#pragma once

#include "board/engine/ovbRobot.h"
#include "core/ovCore_FilePrompts.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "core/ovCore_MTFactory.h"
#include "base/ovUserDatabase.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "base/ovLog.h"
#include "base/ovSettings.h"

#include "ovTestSupport.h"

#include <QDomDocument>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>

namespace tplTest {
// Answers every prompt from queues; an empty queue answers "cancel".
class Prompts : public ovCore_FilePrompts
{
public:
    QStringList saveNames;
    QStringList folders;
    QList<bool> continueAnswers;
    QStringList texts;
    QStringList asked; // "save:<caption>|<start path>|<filter>", "folder:...", "continue:...", "text:..."

    QString saveFileName(const QString& caption, const QString& startPath, const QString& filter) override
    {
        asked << QStringLiteral("save:%1|%2|%3").arg(caption, startPath, filter);
        return saveNames.isEmpty() ? QString() : saveNames.takeFirst();
    }
    QString existingDirectory(const QString& caption, const QString& startFolder) override
    {
        asked << QStringLiteral("folder:%1|%2").arg(caption, startFolder);
        return folders.isEmpty() ? QString() : folders.takeFirst();
    }
    bool askContinue(const QString& title, const QString& text) override
    {
        asked << QStringLiteral("continue:%1|%2").arg(title, text);
        return continueAnswers.isEmpty() ? false : continueAnswers.takeFirst();
    }
    bool textInput(const QString& title, const QString& label, const QString& initial, QString* text) override
    {
        asked << QStringLiteral("text:%1|%2|%3").arg(title, label, initial);
        if (texts.isEmpty())
            return false;
        *text = texts.takeFirst();
        return true;
    }
};

// The manager's own open dialog and memory reading, answered without a user.
class Peers : public ovCore_ImageManagerPeers
{
public:
    QStringList filesToOpen;
    QStringList openCaptions;
    int processMemoryKB() const override { return 1000; }
    QStringList openFileNames(const QString& caption, const QString& folder, const QString& filter) override
    {
        openCaptions << QStringLiteral("%1|%2|%3").arg(caption, folder, filter);
        const QStringList files = filesToOpen;
        filesToOpen.clear();
        return files;
    }
    int boxes = 0;
    void warningBox(const QString&, const QString&) override { ++boxes; }
};

// Every log line of the hub while it lives.
class LogCatcher : public QObject
{
public:
    QList<QPair<QString, int>> lines;
    LogCatcher()
    {
        connect(ovLog::instance(), &ovLog::sigShowLogInfo, this,
                [this](const QString& text, int level) { lines.append(qMakePair(text, level)); });
    }
    bool has(const QString& text, int level) const { return lines.contains(qMakePair(text, level)); }
    bool hasPrefix(const QString& prefix, int level) const
    {
        for (const auto& line : lines)
            if (line.first.startsWith(prefix) && line.second == level)
                return true;
        return false;
    }
};

// A region tool: four vertices (40 x 20) and a centre.
class RegionTool : public ovMTBase
{
public:
    static constexpr int kTypeId = 9504;
    RegionTool()
    {
        setTypeId(kTypeId);
        setTypeName(QStringLiteral("RegionTool"));
        setRegion(true);
    }
    RegionTool(const RegionTool& other) : ovMTBase(other) { setupAt(QPointF()); }
    void setupAt(QPointF pos) override
    {
        if (!points().isEmpty())
            return;
        addPoint(pos, ovMTPoint::Vertex);
        addPoint(pos + QPointF(40, 0), ovMTPoint::Vertex);
        addPoint(pos + QPointF(40, 20), ovMTPoint::Vertex);
        addPoint(pos + QPointF(0, 20), ovMTPoint::Vertex);
        setCenterPoint(addPoint(pos + QPointF(20, 10), ovMTPoint::Center));
    }
};

// A robot with four corner handles; its pins are whatever the test puts in pins().
class PinRobot : public ovbRobot
{
public:
    static constexpr int kTypeId = 9601;
    PinRobot()
    {
        setTypeId(kTypeId);
        setTypeName(QStringLiteral("PinRobot"));
        setSectionCount(2);
    }
    PinRobot(const PinRobot& other) : ovbRobot(other)
    {
        setupAt(QPointF());
        copyHandlesFrom(other);
    }
    void setupAt(QPointF pos) override
    {
        if (!points().isEmpty())
            return;
        for (int i = 0; i < 4; ++i)
            addPoint(pos + QPointF(i * 10, i * 5), ovMTPoint::Vertex);
    }
};

inline void registerTools()
{
    static ovMTRegistrar<RegionTool> region(RegionTool::kTypeId, true);
    static ovMTRegistrar<PinRobot> robot(PinRobot::kTypeId, true);
}

// A known administrator password in a fresh store; the program itself starts without rights.
inline void preparePasswordStore()
{
    ovUserDatabase::setHashIterations(1000);
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ORVI"),
                    QStringLiteral("ORVI_UserDatabase"));
    store.setValue(QStringLiteral("password_hash"), ovUserDatabase::hashPassword(QStringLiteral("tpl-pass"), 1000));
    store.sync();
}

inline void setAdmin(bool admin)
{
    if (admin)
        QVERIFY(ovUserDatabase::instance()->logIn(QStringLiteral("tpl-pass")));
    else
        ovUserDatabase::instance()->logOut();
}

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QDomDocument parse(const QString& path)
{
    QDomDocument document;
    document.setContent(readAll(path));
    return document;
}

// A grey image of the given type with a ramp, so pictures are not uniform.
inline ovImage* newImage(const QString& name, int cvType = CV_8UC1, int rows = 40, int cols = 60)
{
    cv::Mat pixels = ovTest::makeRamp(rows, cols, cvType, 10, cvType == CV_8UC1 ? 200 : 3000);
    auto* image = new ovImage(pixels, name);
    image->setId(QStringLiteral("{00000000-0000-0000-0000-00000000000%1}").arg(name.size() % 10));
    return image;
}
} // namespace tplTest
