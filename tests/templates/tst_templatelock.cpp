// The template lock on the files of the template folder: without administrator rights every
// rewrite is refused with "Template is Locked." and the files stay byte-identical; with them a
// tool's element is updated in place, appended or removed, and the template information is
// rewritten.
#include "templatesTestTools.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include "core/ovvDialog_AlignmentSetting.h"
#include "core/ovCore_TemplateFile.h"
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
