// A tool as a map of texts and as an XML element: every base key survives a round trip, the
// reader's rules for masks, pen size, colours, fonts and "Condition" children, and the
// property dialog's edited map.

#include "ovTestSupport.h"

#include "image/ovImage.h"
#include "mtTestTools.h"
#include "mtbase/ovDefectCondition.h"
#include "mtbase/ovMTBase.h"
#include "mtbase/ovTextItem_Annotation.h"

#include <QDomDocument>
#include <QSignalSpy>

namespace {
// Serialises an element to text and parses it back, as a template file does.
QDomElement reparsed(const QDomElement& element, QDomDocument& holder)
{
    // A node belongs to the document that made it, so importNode makes a copy that `out` owns
    // before it is appended. The `true` makes the copy deep; without it the "Condition" children
    // would be missing from the text.
    QDomDocument out;
    out.appendChild(out.importNode(element, true));
    QString error;
    // A parse error is only logged. The caller then gets a null element, without attributes or
    // children, and its own comparisons fail. `holder` comes from the caller so that the parsed
    // tree outlives this function.
    if (!holder.setContent(out.toString(), &error))
        qWarning() << error;
    return holder.documentElement();
}

// Builds the element straight from literal XML, so a test can feed the reader attribute sets that
// a tool would not write itself. The text needs a single root element, which is what comes back.
QDomElement parse(const QString& xml, QDomDocument& holder)
{
    holder.setContent(xml);
    return holder.documentElement();
}
} // namespace

// Each test builds its own tools, so no state passes from one to the next. A slot whose name ends
// in _data fills the table for the slot without that ending, which Qt Test then runs once per row.
class tst_mtattributes : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once, ahead of the other slots. The registrars are function-local statics,
    // so calling the function again would register nothing new.
    void initTestCase() { mtTest::registerTestTools(); }

    // Takes a tool that has a name and a position but no image, so most of the values checked are
    // those a new tool starts with.
    void baseEntries()
    {
        TestRect tool;
        tool.setupAt(QPointF(0, 0));
        tool.setName(QStringLiteral("Ball"));
        tool.setPos(12.5, 3);
        const QMap<QString, ovAttribute> map = tool.toAttributes();
        // The list is a lower bound: a further key in the map does not fail the test, a missing
        // one does.
        for (const char* key : {"ID",
                                "Name",
                                "PositionToParent",
                                "RotationAngle",
                                "MTUsage",
                                "PenSize",
                                "FillColorRGBA",
                                "BorderColorRGBA",
                                "PenStyle",
                                "ShowInfoID",
                                "ShowInfoCenter",
                                "ShowInfoName",
                                "ShowInfoBounding",
                                "ShowInfoAnnotation",
                                "ShowInfoFont",
                                "ShowInfoColorRGBA",
                                "ShowInfoFontSize",
                                "ShowInfoPrecision",
                                "Anno_Pos",
                                "DPN_VTYPE",
                                "DPN_MT_Movable",
                                "TranslationRangeX",
                                "TranslationRangeY",
                                "RotationRange",
                                "InspectionScore",
                                "AlgorithmType"})
        {
            // QVERIFY2 prints the key, as the loop would otherwise not tell which entry was
            // missing.
            QVERIFY2(map.contains(QLatin1String(key)), key);
            const ovAttribute& a = map.value(QLatin1String(key));
            QCOMPARE(a.name, QString::fromLatin1(key));
            // "Name" is the one key in this list expected to be editable; for the others the
            // right-hand side is true.
            QCOMPARE(a.readOnly, QLatin1String(key) != QLatin1String("Name"));
            QVERIFY(!a.secondary);
        }
        // Points are written as x and y joined by an underscore, without padding zeros: (12.5, 3)
        // gives "12.5_3".
        QCOMPARE(map.value("PositionToParent").value, QStringLiteral("12.5_3"));
        QCOMPARE(map.value("MTUsage").value, QStringLiteral("1"));
        // Spaces in the family name are stored as underscores. Only the part before the first
        // comma is compared, which leaves the size and the other font fields out of the check.
        QCOMPARE(map.value("ShowInfoFont").value.section(QLatin1Char(','), 0, 0), QStringLiteral("Helvetica_[Cronyx]"));
        // Colour parts are in the order red, green, blue, alpha, so this is opaque cyan.
        QCOMPARE(map.value("ShowInfoColorRGBA").value, QStringLiteral("0_255_255_255"));
        // -9999 in both parts is the offset of an annotation that has not been moved.
        QCOMPARE(map.value("Anno_Pos").value, QStringLiteral("-9999_-9999"));
        QCOMPARE(map.value("InspectionScore").value, QStringLiteral("90"));
    }

    void roundTripThroughXml()
    {
        // Declared before the tool, so it is destroyed after it and the tool's image stays valid
        // to the end.
        ovImage image(mtTest::greyImage(), QStringLiteral("img"));
        TestRect source;
        source.setupAt(QPointF(0, 0));
        source.setImage(&image);
        source.setFinished();
        source.setId(5);
        source.setName(QStringLiteral("Ball 1"));
        source.setUsage(MT_USAGE_PCB_INSPECTION | MT_USAGE_BGA_DETECTION);
        source.setPenWidth(3.25, false);
        source.setFillColor(QColor(10, 20, 30, 40), false);
        source.setBorderColor(QColor(200, 100, 50, 255), false);
        source.setPenStyle(Qt::DashLine, false);
        source.setShowInfoId(false, false);
        source.setShowInfoCenter(true, false);
        source.setShowInfoName(false, false);
        source.setShowInfoBounding(true, false);
        source.setShowAnnotation(true, false);
        source.setInfoFont(QFont(QStringLiteral("Carlito"), 13), false);
        source.setInfoTextColor(QColor(255, 0, 0, 128), false);
        source.setPrecision(4, false);
        // Seven digits on purpose: a format with six significant digits would write 1.23457e+06
        // and lose the last one. The check below expects the text "1234567".
        source.setProperty("MyParameter", 1234567.0);
        source.setProperty("Label", QStringLiteral("a b"));
        // 77.5 differs from the constructor's 90 and from the 0 that a missing score gives, so
        // neither can pass for a value that was read.
        source.slotSetInspectionScore(77.5);
        source.slotSetTransRangeX(3.0);
        source.slotSetTransRangeY(4.0);
        source.slotSetRotRrange(12.0);
        source.setAlgorithmType(2);
        // Matches the two conditions added below. The count matters when reading:
        // conditionChildrenAndDpnNodes shows that children beyond it are ignored.
        source.setProperty("DefectConditionCount", 2);
        auto* c1 = new ovDefectCondition;
        c1->use[ovDefectCondition::Width] = true;
        c1->minimum[ovDefectCondition::Width] = 5;
        c1->maximum[ovDefectCondition::Width] = 20;
        // Only the upper limit is set here, so the lower one makes the trip with its initial
        // value.
        c1->use[ovDefectCondition::MaxVoidDiaRatio] = true;
        c1->maximum[ovDefectCondition::MaxVoidDiaRatio] = 0.25;
        // Uses another measure than the first condition, so swapped records would show up in the
        // comparisons by index.
        auto* c2 = new ovDefectCondition;
        c2->use[ovDefectCondition::VoidsCount] = true;
        c2->minimum[ovDefectCondition::VoidsCount] = 1;
        c2->maximum[ovDefectCondition::VoidsCount] = 1500000;
        source.addDefectCondition(c1);
        source.addDefectCondition(c2);

        // Supplies the nodes for toXmlElement. The returned element is not appended to it, which
        // is why reparsed makes its own document.
        QDomDocument doc;
        const QDomElement written = source.toXmlElement(doc);
        QCOMPARE(written.tagName(), QStringLiteral("TestRect"));
        QCOMPARE(written.attribute("Type"), QString::number(TestRect::kTypeId));
        QCOMPARE(written.elementsByTagName("Condition").size(), 2);
        // Condition keys live on the children only.
        QVERIFY(!written.hasAttribute("DPN_DefectUseWidth"));

        QDomDocument holder;
        const QDomElement element = reparsed(written, holder);
        TestRect back;
        // Both arguments are needed: the attribute map carries the plain keys, the element gives
        // access to the child nodes.
        back.fromXml(element.attributes(), element);
        QVERIFY(back.isFinished());
        QCOMPARE(back.name(), QStringLiteral("Ball 1"));
        QCOMPARE(back.usage(), MT_USAGE_PCB_INSPECTION | MT_USAGE_BGA_DETECTION);
        QCOMPARE(back.penWidth(), 3.25);
        QCOMPARE(back.fillColor(), QColor(10, 20, 30, 40));
        QCOMPARE(back.borderColor(), QColor(200, 100, 50, 255));
        QCOMPARE(back.penStyle(), int(Qt::DashLine));
        QCOMPARE(back.showInfoId(), false);
        QCOMPARE(back.showInfoCenter(), true);
        QCOMPARE(back.showInfoName(), false);
        QCOMPARE(back.showInfoBounding(), true);
        QVERIFY(back.isAnnotationShown());
        QCOMPARE(back.infoFont().family(), QStringLiteral("Carlito"));
        QCOMPARE(back.infoFont().pointSize(), 13);
        QCOMPARE(back.infoColor(), QColor(255, 0, 0, 128));
        QCOMPARE(back.precision(), 4);
        QCOMPARE(back.property("MyParameter").toString(), QStringLiteral("1234567"));
        QCOMPARE(back.property("Label").toString(), QStringLiteral("a b"));
        // The inspection parameters travel too.
        QCOMPARE(back.inspectionScore(), 77.5);
        QCOMPARE(back.transRangeX(), 3.0);
        QCOMPARE(back.transRangeY(), 4.0);
        QCOMPARE(back.rotRange(), 12.0);
        QCOMPARE(back.algorithmType(), 2);
        // The annotations got the info colour and font.
        for (ovTextItem_Annotation* a : back.annotations())
        {
            QCOMPARE(a->defaultTextColor(), QColor(255, 0, 0, 128));
            QCOMPARE(a->font().family(), QStringLiteral("Carlito"));
        }
        QCOMPARE(back.defectConditions().size(), 2);
        QVERIFY(*back.defectConditions().at(0) == *c1);
        QVERIFY(*back.defectConditions().at(1) == *c2);
        // Writes the tool that was read once more: two children again, so reading neither drops
        // nor doubles records.
        QCOMPARE(back.toXmlElement(doc).elementsByTagName("Condition").size(), 2);
    }

    void readerRules_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<int>("usage");
        QTest::addColumn<double>("penWidth");
        QTest::addColumn<int>("annotations");
        // IsMaskTool overrides the stored usage: 16 is in the file, 0x002 comes out.
        QTest::newRow("mask wins") << "IsMaskTool=\"1\" MTUsage=\"16\" PenSize=\"2\"" << 0x002 << 2.0 << 2;
        // Without MTUsage the usage is 0 and the tool ends up with one annotation instead of two.
        QTest::newRow("no usage") << "PenSize=\"2\"" << 0 << 2.0 << 1;
        // 7.0 is the width set before reading. A pen size of 0 counts as no style given, so it
        // does not replace that width.
        QTest::newRow("pen 0 keeps style") << "MTUsage=\"1\" PenSize=\"0\"" << 1 << 7.0 << 2;
        QTest::newRow("no pen keeps style") << "MTUsage=\"32\"" << 32 << 7.0 << 2;
    }

    void readerRules()
    {
        QFETCH(QString, attributes);
        QFETCH(int, usage);
        QFETCH(double, penWidth);
        QFETCH(int, annotations);
        QDomDocument holder;
        const QDomElement e = parse(QStringLiteral("<TestRect %1/>").arg(attributes), holder);
        TestRect tool;
        // Values that no row contains, set before reading, so that a kept style can be told from
        // one that was read.
        tool.setPenWidth(7.0, false);
        tool.setFillColor(QColor(1, 1, 1, 1), false);
        tool.fromXml(e.attributes(), e);
        QCOMPARE(tool.usage(), usage);
        QCOMPARE(tool.penWidth(), penWidth);
        QCOMPARE(tool.annotations().size(), annotations);
        // A template without a score gives 0, not the constructor's 90.
        QCOMPARE(tool.inspectionScore(), 0.0);
        // An expected width of 7.0 marks the rows that keep their style; there the fill colour has
        // to survive as well.
        if (penWidth == 7.0)
            QCOMPARE(tool.fillColor(), QColor(1, 1, 1, 1));
    }

    void textForms_data()
    {
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("rgba") << "255_0_0_128" << QColor(255, 0, 0, 128);
        // A colour needs all four parts. "255_0" has two, so the whole colour is left alone rather
        // than half replaced.
        QTest::newRow("short keeps current") << "255_0" << QColor(1, 2, 3, 4);
        QTest::newRow("empty keeps current") << "" << QColor(1, 2, 3, 4);
    }

    void textForms()
    {
        QFETCH(QString, colour);
        QFETCH(QColor, expected);
        QDomDocument holder;
        // The tag is "T", yet the tool reads it: fromXml does not depend on the tag name. The font
        // string and ShowInfoFontSize both say 11, so the size check holds whichever of them is
        // applied last.
        const QDomElement e = parse(QStringLiteral("<T PenSize=\"1\" ShowInfoColorRGBA=\"%1\" "
                                                   "ShowInfoFont=\"Helvetica_[Cronyx],11,-1,5,50,0,0,0,0,0\" "
                                                   "ShowInfoFontSize=\"11\" Anno_Pos=\"3.5_-2\"/>")
                                        .arg(colour),
                                    holder);
        TestRect tool;
        tool.setInfoTextColor(QColor(1, 2, 3, 4), false);
        tool.fromXml(e.attributes(), e);
        QCOMPARE(tool.infoColor(), expected);
        // The underscore of the stored name is turned back into a space, the reverse of what
        // baseEntries sees.
        QCOMPARE(tool.infoFont().family(), QStringLiteral("Helvetica [Cronyx]"));
        QCOMPARE(tool.infoFont().pointSize(), 11);
        // The underscore separates the parts and the minus sign stays with its number: "3.5_-2"
        // gives 3.5 and -2.
        QCOMPARE(tool.annotationOffset(), QPointF(3.5, -2));
    }

    void conditionChildrenAndDpnNodes()
    {
        QDomDocument holder;
        // Three "Condition" children but a count of 2, so the one for the height must not be read.
        // "Pin" comes first to show that other children are skipped and do not use up the count.
        const QDomElement e =
            parse(QStringLiteral("<T MTUsage=\"1\" DPN_DefectConditionCount=\"2\" DPN_VTYPE=\"VIMAGE\">"
                                 "<Pin ID=\"1\"/>"
                                 "<Condition DPN_DefectUseArea=\"true\" DPN_DefectMinArea=\"2\" "
                                 "DPN_DefectMaxArea=\"x\" DPN_DefectUseWidth=\"TRUE\"/>"
                                 "<Condition DPN_DefectUseDia=\"true\" DPN_DefectMaxDia=\"9\"/>"
                                 "<Condition DPN_DefectUseHeight=\"true\"/>"
                                 "<DPN_Extra>hello</DPN_Extra>"
                                 "</T>"),
                  holder);
        TestRect tool;
        tool.fromXml(e.attributes(), e);
        const QList<ovDefectCondition*> conditions = tool.defectConditions();
        QCOMPARE(conditions.size(), 2);
        QVERIFY(conditions.at(0)->use[ovDefectCondition::Area]);
        QVERIFY(!conditions.at(0)->use[ovDefectCondition::Width]); // only the exact "true"
        QCOMPARE(conditions.at(0)->minimum[ovDefectCondition::Area], 2.0);
        // A limit that is no number, or missing, is open: a closed 0 would judge every void.
        QCOMPARE(conditions.at(0)->maximum[ovDefectCondition::Area], -1.0);
        QVERIFY(conditions.at(1)->use[ovDefectCondition::Dia]);
        QCOMPARE(conditions.at(1)->maximum[ovDefectCondition::Dia], 9.0);
        QCOMPARE(conditions.at(1)->minimum[ovDefectCondition::Dia], -1.0);
        // The measure properties that tables and reports read are the last record's again.
        QVERIFY(tool.property("DefectUseDia").toBool());
        // The first record switched the area on. The second does not mention it and still resets
        // it to false, so each record replaces the properties of the one before.
        QVERIFY(!tool.property("DefectUseArea").toBool());
        QCOMPARE(tool.property("DefectMaxDia").toString(), QStringLiteral("9"));
        QCOMPARE(tool.property("DefectMinDia").toString(), QStringLiteral("-1"));
        // A child node named with the DPN_ prefix becomes a property without it, and its text is
        // the value.
        QCOMPARE(tool.property("Extra").toString(), QStringLiteral("hello"));
        // A file cannot turn a tool into something else for the property dialog.
        QCOMPARE(tool.property("VTYPE").toString(), QStringLiteral("VMT"));
    }

    void propertyDialogMap()
    {
        TestRect tool;
        tool.setupAt(QPointF(0, 0));
        tool.setPenWidth(5.0, false);
        tool.setBorderColor(QColor(Qt::blue), false);
        QSignalSpy changed(&tool, &ovMTBase::sigUpdateItemProperty);
        // This is a copy, so the edits below reach the tool only through setAttributes.
        QMap<QString, ovAttribute> map = tool.toAttributes();
        map["Name"].value = QStringLiteral("Renamed");
        map["PenSize"].value = QStringLiteral("0");
        map["BorderColorRGBA"].value = QStringLiteral("1_2_3_4");
        map["DPN_Custom"] = ovAttribute(QStringLiteral("v"), true, false, QStringLiteral("DPN_Custom"));
        tool.setAttributes(map);
        QCOMPARE(tool.name(), QStringLiteral("Renamed"));
        // Unlike fromXml, which keeps the current width, setAttributes turns a pen size of 0 into
        // 2.0; the earlier 5.0 is gone. The border colour from the same map is not applied.
        QCOMPARE(tool.penWidth(), 2.0);
        QCOMPARE(tool.borderColor(), QColor(Qt::blue));
        QCOMPARE(tool.property("Custom").toString(), QStringLiteral("v"));
        // Must come before last(), which may not be called on an empty list; a failed QVERIFY
        // leaves the function here. The exact number of signals is left open.
        QVERIFY(changed.count() >= 1);
        // The cast is needed because QCOMPARE wants the same type on both sides.
        QCOMPARE(changed.last().first().value<ovMTBase*>(), static_cast<ovMTBase*>(&tool));
        // Editing the name alone keeps the annotations as the flag says.
        for (ovTextItem_Annotation* a : tool.annotations())
            QVERIFY(a->isVisible());
    }

    void movedAnnotationOnlyPersistsOnTemplates()
    {
        for (bool templ : {false, true})
        {
            ovImage image(mtTest::greyImage(), QStringLiteral("img"));
            if (templ)
                image.markAsTemplate();
            TestRect tool;
            tool.setupAt(QPointF(10, 20));
            tool.setImage(&image);
            // Created after the set-up and setImage, so only signals from the move itself are
            // counted.
            QSignalSpy changed(&tool, &ovMTBase::sigUpdateItemProperty);
            ovTextItem_Annotation* a = tool.annotations().first();
            a->setPos(4, 5);
            tool.annotationMoved(a);
            if (templ)
            {
                // The set-up position minus the annotation's position: (10 - 4, 20 - 5) = (6, 15).
                QCOMPARE(tool.annotationOffset(), QPointF(6, 15));
                QCOMPARE(tool.property("Anno_Pos").toString(), QStringLiteral("6_15"));
                QCOMPARE(changed.count(), 1);
                const QMap<QString, ovAttribute> map = tool.toAttributes();
                QCOMPARE(map.value("Anno_Pos").value, QStringLiteral("6_15"));
                // The offset shows up twice: once as a base key and once as the property
                // "Anno_Pos", which gets the DPN_ prefix in the map.
                QCOMPARE(map.value("DPN_Anno_Pos").value, QStringLiteral("6_15"));
            }
            else
            {
                // On an ordinary image the move leaves no trace in the tool: the offset keeps its
                // unmoved value, no property is created and no signal goes out.
                QCOMPARE(tool.annotationOffset(), QPointF(-9999, -9999));
                QVERIFY(!tool.property("Anno_Pos").isValid());
                QCOMPARE(changed.count(), 0);
            }
        }
    }
};

// The moc include has to follow the class, because a Q_OBJECT class defined in a .cpp file needs
// its meta-object code in the same translation unit.
OV_TEST_MAIN(tst_mtattributes)
#include "tst_mtattributes.moc"
