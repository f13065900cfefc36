// The template lock on the files of the template folder: without administrator rights every
// rewrite is refused with "Template is Locked." and the files stay byte-identical; with them a
// tool's element is updated in place, appended or removed, and the template information is
// rewritten. An update of one tool in a file the program wrote replaces only that element's
// bytes, with the same result as rewriting the whole document.
#include "ovFileSizeLimit.h"
#include "templatesTestTools.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "core/ovCore_TemplateFile.h"
#include "core/ovvDialog_AlignmentSetting.h"
#include "mtbase/ovDefectCondition.h"

using namespace tplTest;

namespace {
QDomElement toolsOf(const QDomDocument& document)
{
    return document.documentElement().firstChildElement(QStringLiteral("MeasurementTools"));
}

QStringList toolTags(const QDomDocument& document)
{
    QStringList tags;
    for (QDomElement e = toolsOf(document).firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        tags << e.tagName() + QLatin1Char(':') + e.attribute(QStringLiteral("ID"));
    return tags;
}

// Answers the alignment settings dialog: new values, then Ok.
class AlignmentDialogPeers : public tplTest::Peers
{
public:
    int dialogs = 0;
    int execDialog(QDialog* dialog) override
    {
        auto* settings = qobject_cast<ovvDialog_AlignmentSetting*>(dialog);
        if (!settings)
            return QDialog::Rejected;
        ++dialogs;
        settings->setMaxScore(321);
        settings->setSpeed(QStringLiteral("x16"));
        return QDialog::Accepted;
    }
};

// Attributes and child elements of a tool as the writer makes them: what the file must hold.
QString toolText(ovMTBase* tool)
{
    QDomDocument document;
    const QDomElement element = ovCore_TemplateFile::toolElement(tool, document);
    QStringList parts;
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i)
        parts << attributes.item(i).nodeName() + QLatin1Char('=') + attributes.item(i).nodeValue();
    parts.sort();
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        parts << child.tagName();
    return parts.join(QLatin1Char('|'));
}

QByteArray elementText(const QDomElement& element)
{
    QByteArray text;
    QTextStream stream(&text);
    element.save(stream, 0);
    return text;
}
} // namespace

class tst_templatelock : public QObject
{
    Q_OBJECT
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    QString folder;
    ovImage* templ = nullptr;
    ovMTBase* region = nullptr;
    ovMTBase* robot = nullptr;

    QString xmlPath() const { return folder + QStringLiteral("/Lock.xml"); }
    QString picturePath() const { return folder + QStringLiteral("/Lock.png"); }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<ovImage*>();
        preparePasswordStore();
        registerTools();
        ovCore_TemplateFile::resetChildElementHandlers();
        m->setPeers(new Peers);
    }

    void init()
    {
        folder = ovTest::makeTempFolder(QStringLiteral("lock"));
        ovSettings::instance()->setTemplateDir(folder);
        setAdmin(false);
        std::unique_ptr<ovImage> source(newImage(QStringLiteral("board.png")));
        for (int type : {RegionTool::kTypeId, PinRobot::kTypeId})
        {
            ovMTBase* tool = m->createMeasurementTool(source.get(), type);
            tool->setupAt(QPointF(4, 6));
            tool->setFinished();
        }
        templ = m->createTemplate(source.get(), QRect(), folder, QStringLiteral("Lock"));
        QVERIFY(templ);
        QCOMPARE(templ->measurementTools().size(), 2);
        region = templ->measurementTools().at(0);
        robot = templ->measurementTools().at(1);
        QVERIFY(QFileInfo::exists(xmlPath()) && QFileInfo::exists(picturePath()));
    }

    void cleanup()
    {
        setAdmin(true);
        m->clearAllTemplates();
        setAdmin(false);
    }

    void lockedRewritesLeaveFilesIdentical_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("tool changed") << "tool";
        QTest::newRow("tool signal") << "signal";
        QTest::newRow("tool removed") << "remove";
        QTest::newRow("tools removed") << "removeAll";
        QTest::newRow("template information") << "info";
        QTest::newRow("template rewritten") << "template";
        QTest::newRow("template with picture") << "picture";
    }
    void lockedRewritesLeaveFilesIdentical()
    {
        QFETCH(QString, operation);
        const QByteArray xml = readAll(xmlPath());
        const QByteArray picture = readAll(picturePath());
        region->setName(QStringLiteral("changed"));
        templ->setCalibration(QStringLiteral("millimeter"), 1.0, 0.5, false);
        LogCatcher log;
        QSignalSpy updated(m, &ovCore_ImageManager::sigTemplateUpdated);
        if (operation == QLatin1String("tool"))
            m->slotUpdateTemplateFile(region);
        else if (operation == QLatin1String("signal"))
            region->notifyChanged();
        else if (operation == QLatin1String("remove"))
            m->removeToolNode(region);
        else if (operation == QLatin1String("removeAll"))
            m->removeToolNodes({region, robot});
        else if (operation == QLatin1String("info"))
            QVERIFY(!m->updateTemplateInfo(templ));
        else if (operation == QLatin1String("template"))
            m->slotUpdateTemplateFile(templ);
        else
            m->slotUpdateTemplateFileWithImage(templ);
        QVERIFY(log.has(QStringLiteral("Template is Locked."), 2));
        QCOMPARE(updated.count(), 0);
        QCOMPARE(readAll(xmlPath()), xml);
        QCOMPARE(readAll(picturePath()), picture);
    }

    void adminUpdatesToolElementInPlace()
    {
        setAdmin(true);
        // The robot's element as it was: it must come through the update of the other tool.
        const QByteArray robotBefore = elementText(toolsOf(parse(xmlPath())).firstChildElement().nextSiblingElement());
        const QByteArray picture = readAll(picturePath());
        region->setName(QStringLiteral("renamed region"));
        region->addDefectCondition(new ovDefectCondition);
        region->addDefectCondition(new ovDefectCondition);
        region->setPos(7.5, 2);
        QSignalSpy updated(m, &ovCore_ImageManager::sigTemplateUpdated);
        // The tool's own change signal reaches the template file through the manager.
        region->notifyChanged();
        QCOMPARE(updated.count(), 1);
        QCOMPARE(updated.first().first().value<ovImage*>(), templ);
        const QDomDocument document = parse(xmlPath());
        QCOMPARE(toolTags(document), QStringList({QStringLiteral("RegionTool:1"), QStringLiteral("PinRobot:2")}));
        const QDomElement element = toolsOf(document).firstChildElement();
        QCOMPARE(element.attribute(QStringLiteral("Name")), QStringLiteral("renamed region"));
        QCOMPARE(element.attribute(QStringLiteral("PositionToParent")), QStringLiteral("7.5_2"));
        QCOMPARE(element.elementsByTagName(QStringLiteral("Condition")).size(), 2);
        QVERIFY(!element.hasAttribute(QStringLiteral("DPN_DefectUseWidth")));
        QCOMPARE(elementText(element.nextSiblingElement()), robotBefore);
        QCOMPARE(readAll(picturePath()), picture);

        // Pins are replaced, not added to: the robot's current pins only.
        auto* pin = new QObject;
        pin->setProperty("ID", 4);
        robot->pins().append(pin);
        m->slotUpdateTemplateFile(robot);
        m->slotUpdateTemplateFile(robot);
        const QDomElement robotElement = toolsOf(parse(xmlPath())).firstChildElement().nextSiblingElement();
        QCOMPARE(robotElement.elementsByTagName(QStringLiteral("Pin")).size(), 1);
        QCOMPARE(robotElement.firstChildElement(QStringLiteral("Pin")).attribute(QStringLiteral("ID")),
                 QStringLiteral("4"));

        // What was updated reads back.
        std::unique_ptr<ovImage> back(m->readTemplateFile(xmlPath()));
        QVERIFY(back);
        QCOMPARE(back->measurementTools().at(0)->name(), QStringLiteral("renamed region"));
        QCOMPARE(back->measurementTools().at(0)->defectConditions().size(), 2);
        QCOMPARE(back->measurementTools().at(1)->pins().size(), 1);
    }

    // An update of one tool replaces only that tool's element in the file the program wrote;
    // the file must be byte for byte what parsing, updating and writing back the whole
    // document makes, also as elements grow and shrink (multi-byte names move what follows)
    // and one update follows another, and it must read back as the tools are.
    void inPlaceUpdatesEqualWholeRewrites_data()
    {
        QTest::addColumn<QList<int>>("order"); // indices of the tools updated in turn
        QTest::newRow("first tool") << QList<int>{0};
        QTest::newRow("robot with pins") << QList<int>{1};
        QTest::newRow("last tool") << QList<int>{4};
        QTest::newRow("one after another") << QList<int>{3, 0, 4, 1, 2};
        QTest::newRow("same tool again and again") << QList<int>{2, 2, 2};
    }
    void inPlaceUpdatesEqualWholeRewrites()
    {
        QFETCH(QList<int>, order);
        setAdmin(true);
        for (int i = 0; i < 3; ++i)
        {
            ovMTBase* tool = m->createMeasurementTool(templ, RegionTool::kTypeId);
            tool->setupAt(QPointF(10 + i, 3));
            tool->setFinished();
            tool->setUsage(tool->usage()); // as when it is drawn
        }
        m->slotUpdateTemplateFile(templ);
        QCOMPARE(toolTags(parse(xmlPath())).size(), 5);
        const QList<ovMTBase*> tools = templ->measurementTools();
        for (int step = 0; step < order.size(); ++step)
        {
            ovMTBase* tool = tools.at(order.at(step));
            const QByteArray before = readAll(xmlPath());
            // Longer and shorter names by turns, with characters of two and three bytes.
            tool->setName(QStringLiteral("Prüfung – %1 ").arg(step) + QString((step * 7) % 11, QChar(0x00e9)));
            tool->setPos(step + 0.5, -step);
            if (step % 2 == 0)
                tool->addDefectCondition(new ovDefectCondition);
            if (tool == robot)
            {
                qDeleteAll(robot->pins());
                robot->pins().clear();
                for (int p = 0; p < (step % 2 ? 1 : 3); ++p)
                {
                    auto* pin = new QObject;
                    pin->setProperty("ID", p + 1);
                    pin->setProperty("Note", QStringLiteral("<&\"> %1").arg(step));
                    robot->pins().append(pin);
                }
            }
            QString error;
            QCOMPARE(ovCore_TemplateFile::replaceToolElement(xmlPath(), tool, &error),
                     ovCore_TemplateFile::InPlace::Replaced);
            const QByteArray inPlace = readAll(xmlPath());
            QVERIFY(inPlace != before);
            // The same update of the old file through the whole document.
            QVERIFY(ovTest::writeFile(xmlPath(), before));
            QCOMPARE(ovCore_TemplateFile::replaceToolElement(xmlPath(), tool, &error),
                     ovCore_TemplateFile::InPlace::NotKnown);
            m->slotUpdateTemplateFile(tool);
            const QByteArray whole = readAll(xmlPath());
            QVERIFY2(
                inPlace == whole,
                qPrintable(
                    QStringLiteral("step %1: %2 against %3 bytes").arg(step).arg(inPlace.size()).arg(whole.size())));
        }
        // The next update goes in place again, and the file reads back as the tools are (the
        // reader fixes every tool in place, so the tools are fixed first).
        for (ovMTBase* tool : tools)
            tool->setMovable(false);
        m->slotUpdateTemplateFile(templ);
        // The new name reaches the file at once, in place; the tool's element once more changes
        // nothing, and nothing is written for it.
        tools.first()->setName(QStringLiteral("last"));
        QVERIFY(readAll(xmlPath()).contains("Name=\"last\""));
        const QByteArray named = readAll(xmlPath());
        QString error;
        QCOMPARE(ovCore_TemplateFile::replaceToolElement(xmlPath(), tools.first(), &error),
                 ovCore_TemplateFile::InPlace::Unchanged);
        QCOMPARE(readAll(xmlPath()), named);
        std::unique_ptr<ovImage> back(m->readTemplateFile(xmlPath()));
        QVERIFY(back);
        QCOMPARE(back->measurementTools().size(), tools.size());
        for (int i = 0; i < tools.size(); ++i)
            QCOMPARE(toolText(back->measurementTools().at(i)), toolText(tools.at(i)));
    }

    // A file changed by someone else since the program wrote it is not patched from the old
    // layout, even when the change keeps its size and its modification time: the change stays.
    void inPlaceUpdateKeepsChangesMadeOnDisk()
    {
        setAdmin(true);
        robot->setName(QStringLiteral("robot-a"));
        m->slotUpdateTemplateFile(templ);
        const QByteArray written = readAll(xmlPath());
        const QDateTime modified = QFileInfo(xmlPath()).lastModified();
        QByteArray edited = written;
        const int at = edited.lastIndexOf("robot-a");
        QVERIFY(at > 0);
        edited[at + 6] = 'b';
        QVERIFY(ovTest::writeFile(xmlPath(), edited));
        QVERIFY(ovTest::setModified(xmlPath(), modified));
        QCOMPARE(QFileInfo(xmlPath()).lastModified(), modified);

        region->setName(QStringLiteral("region-new"));
        m->slotUpdateTemplateFile(region);
        const QDomDocument document = parse(xmlPath());
        const QDomElement first = toolsOf(document).firstChildElement();
        QCOMPARE(first.attribute(QStringLiteral("Name")), QStringLiteral("region-new"));
        QCOMPARE(first.nextSiblingElement().attribute(QStringLiteral("Name")), QStringLiteral("robot-b"));
    }

    // A failed write of the updated file (here: a full disk, which cuts the file) leaves the
    // old file and the folder as they were, says so in the log, and the next update writes
    // the whole file again.
    void failedInPlaceUpdateLeavesTheFile()
    {
        setAdmin(true);
        m->slotUpdateTemplateFile(templ);
        const QByteArray before = readAll(xmlPath());
        const QStringList entries = QDir(folder).entryList(QDir::Files);
        LogCatcher log;
        QSignalSpy updated(m, &ovCore_ImageManager::sigTemplateUpdated);
        {
            FileSizeLimit limit(rlim_t(before.size()));
            // The change of name reaches the file through the tool's own signal.
            region->setName(QStringLiteral("a much longer name than the region had before"));
        }
        QVERIFY2(log.hasPrefix(QStringLiteral("IM: Can not open Template file ("), 2),
                 qPrintable(log.lines.value(0).first));
        QCOMPARE(updated.count(), 0);
        QCOMPARE(readAll(xmlPath()), before);
        QCOMPARE(QDir(folder).entryList(QDir::Files), entries);

        m->slotUpdateTemplateFile(region);
        QCOMPARE(updated.count(), 1);
        QCOMPARE(toolsOf(parse(xmlPath())).firstChildElement().attribute(QStringLiteral("Name")),
                 QStringLiteral("a much longer name than the region had before"));
    }

    void adminAppendsAndRemovesElements()
    {
        setAdmin(true);
        ovMTBase* added = m->createMeasurementTool(templ, RegionTool::kTypeId);
        added->setupAt(QPointF(1, 1));
        // Unfinished tools are not part of the file.
        m->slotUpdateTemplateFile(added);
        QCOMPARE(toolTags(parse(xmlPath())).size(), 2);
        added->setFinished();
        m->slotUpdateTemplateFile(added);
        QDomDocument document = parse(xmlPath());
        QCOMPARE(toolTags(document), QStringList({QStringLiteral("RegionTool:1"), QStringLiteral("PinRobot:2"),
                                                  QStringLiteral("RegionTool:3")}));
        const QDomElement last = toolsOf(document).lastChildElement();
        QCOMPARE(last.attribute(QStringLiteral("Type")), QString::number(RegionTool::kTypeId));
        QVERIFY(!last.firstChildElement(QStringLiteral("Condition")).isNull());

        // Removing a tool from the template through the manager takes its element out.
        QSignalSpy updated(m, &ovCore_ImageManager::sigTemplateUpdated);
        m->removeMeasurementTool(region);
        QCOMPARE(toolTags(parse(xmlPath())),
                 QStringList({QStringLiteral("PinRobot:2"), QStringLiteral("RegionTool:3")}));
        QCOMPARE(updated.count(), 1);
        delete region;
        m->removeToolNodes({robot, added});
        QCOMPARE(toolTags(parse(xmlPath())), QStringList());
    }

    void adminRewritesTemplateInformation()
    {
        setAdmin(true);
        templ->setCalibration(QStringLiteral("millimeter"), 4.0, 1.0, false);
        templ->setProperty("REM_Alignment_Script", QStringLiteral("gauss 3"));
        LogCatcher log;
        QVERIFY(m->updateTemplateInfo(templ));
        QVERIFY(log.hasPrefix(QStringLiteral("Template file [Lock] updated! ("), 1));
        const QDomElement info = parse(xmlPath()).documentElement().firstChildElement();
        QCOMPARE(info.attribute(QStringLiteral("CaliTarget")), QStringLiteral("millimeter"));
        QCOMPARE(info.attribute(QStringLiteral("CaliSourceValue")).toDouble(), 4.0);
        QCOMPARE(info.attribute(QStringLiteral("DPN_REM_Alignment_Script")), QStringLiteral("gauss 3"));
        QCOMPARE(info.attribute(QStringLiteral("DPN_ImageType")), QStringLiteral("png"));
        QCOMPARE(toolTags(parse(xmlPath())).size(), 2);
    }

    void brokenTemplateFilesAreReported_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("toolMessage");
        QTest::addColumn<QString>("infoMessage");
        QTest::newRow("missing") << QByteArray() << "IM: Can not find template file (Lock)"
                                 << "Template file does not exist";
        QTest::newRow("not well-formed") << QByteArray("<MK9R7><Template_Info") << "IM: Template file is invalid (Lock)"
                                         << "Template file is invalid (Lock)";
        QTest::newRow("wrong root") << QByteArray("<Other><Template_Info/></Other>")
                                    << "IM: Template file is invalid (Lock)"
                                    << "Template file open error";
        QTest::newRow("no tools section") << QByteArray("<MK9R7><Template_Info/><ProjectProperties/><Other/></MK9R7>")
                                          << "IM: Cannot find measurement tool node" << QString();
        QTest::newRow("no information") << QByteArray("<MK9R7><ProjectProperties/><MeasurementTools/></MK9R7>")
                                        << QString() << "Could not find out template info";
    }
    void brokenTemplateFilesAreReported()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, toolMessage);
        QFETCH(QString, infoMessage);
        setAdmin(true);
        if (content.isEmpty())
            QVERIFY(QFile::remove(xmlPath()));
        else
            QVERIFY(ovTest::writeFile(xmlPath(), content));
        LogCatcher log;
        QSignalSpy updated(m, &ovCore_ImageManager::sigTemplateUpdated);
        if (!toolMessage.isEmpty())
        {
            m->slotUpdateTemplateFile(region);
            QVERIFY2(log.has(toolMessage, 2), qPrintable(log.lines.value(0).first));
        }
        if (!infoMessage.isEmpty())
        {
            QVERIFY(!m->updateTemplateInfo(templ));
            QVERIFY(log.has(infoMessage, 2));
        }
        QCOMPARE(updated.count(), 0);
        QCOMPARE(readAll(xmlPath()), content);
    }

    void fileWithoutProjectPropertiesIsUpdated()
    {
        setAdmin(true);
        QDomDocument document = parse(xmlPath());
        document.documentElement().removeChild(
            document.documentElement().firstChildElement(QStringLiteral("ProjectProperties")));
        QVERIFY(ovTest::writeFile(xmlPath(), document.toByteArray()));
        region->setName(QStringLiteral("still updated"));
        m->slotUpdateTemplateFile(region);
        QCOMPARE(toolsOf(parse(xmlPath())).firstChildElement().attribute(QStringLiteral("Name")),
                 QStringLiteral("still updated"));
        std::unique_ptr<ovImage> back(m->readTemplateFile(xmlPath()));
        QVERIFY(back);
        QCOMPARE(back->measurementTools().size(), 2);
    }
    // The alignment settings dialog keeps its values in the template's file: with administrator
    // rights the file's information is rewritten, without them the file stays byte for byte.
    void alignmentDialogRewritesInformation_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::newRow("administrator") << true;
        QTest::newRow("locked") << false;
    }
    void alignmentDialogRewritesInformation()
    {
        QFETCH(bool, admin);
        auto* peers = new AlignmentDialogPeers;
        m->setPeers(peers);
        setAdmin(admin);
        templ->setSelected(true);
        const QByteArray before = readAll(xmlPath());
        LogCatcher log;
        m->slotAlignmentSettings();
        templ->setSelected(false);
        QCOMPARE(peers->dialogs, 1);
        m->setPeers(new Peers);

        const QDomElement info = parse(xmlPath()).documentElement().firstChildElement();
        if (admin)
        {
            QVERIFY(log.hasPrefix(QStringLiteral("Template file [Lock] updated! ("), 1));
            QCOMPARE(info.attribute(QStringLiteral("DPN_REM_Alignment_MaxScore")), QStringLiteral("321"));
            QCOMPARE(info.attribute(QStringLiteral("DPN_REM_Alignment_Speed")), QStringLiteral("x16"));
            QCOMPARE(toolTags(parse(xmlPath())).size(), 2);
        }
        else
        {
            QVERIFY(log.has(QStringLiteral("Template is Locked."), 2));
            QCOMPARE(readAll(xmlPath()), before);
        }
    }
};

OV_TEST_MAIN(tst_templatelock)
#include "tst_templatelock.moc"
