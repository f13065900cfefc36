// Small tools for the tests of the tool base: a rectangle-like region tool with a centre and
// a rotation handle, a two-point line tool, and administrator log-in for the test process.
#pragma once

#include "core/ovCore_MTFactory.h"
#include "base/ovUserDatabase.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "mtbase/ovTextItem_Annotation.h"

#include <QPainter>
#include <QSettings>

// Vertices 0..3 (40 x 20 from the set-up position), centre 4, rotation handle 5 above the top edge.
class TestRect : public ovMTBase
{
public:
    static constexpr int kTypeId = 9004;
    TestRect()
    {
        setTypeId(kTypeId);
        setTypeName(QStringLiteral("TestRect"));
        setRegion(true);
    }
    TestRect(const TestRect& other) : ovMTBase(other) {}

    void setupAt(QPointF pos) override
    {
        addPoint(pos, ovMTPoint::Vertex);
        addPoint(pos + QPointF(40, 0), ovMTPoint::Vertex);
        addPoint(pos + QPointF(40, 20), ovMTPoint::Vertex);
        addPoint(pos + QPointF(0, 20), ovMTPoint::Vertex);
        setCenterPoint(addPoint(pos + QPointF(20, 10), ovMTPoint::Center));
        setRotationHandle(addPoint(pos + QPointF(20, -15), ovMTPoint::RotationHandle));
        ovTextItem_Annotation* w = addAnnotation(QStringLiteral("W = "), false);
        w->setAnchor(pos + QPointF(20, 20));
        addAnnotation(QStringLiteral("Managed "), true);
    }
    void setRegionFlag(bool region) { setRegion(region); }
    // Public access for the tests.
    using ovMTBase::keyPressEvent;
    using ovMTBase::mouseDoubleClickEvent;
    using ovMTBase::mouseMoveEvent;
    using ovMTBase::mousePressEvent;
    using ovMTBase::mouseReleaseEvent;
    using ovMTBase::setDrawState;
};

class TestLine : public ovMTBase
{
public:
    static constexpr int kTypeId = 9002;
    TestLine()
    {
        setTypeId(kTypeId);
        setTypeName(QStringLiteral("TestLine"));
    }
    TestLine(const TestLine& other) : ovMTBase(other) {}
    void setupAt(QPointF pos) override
    {
        addPoint(pos, ovMTPoint::Vertex);
        addPoint(pos + QPointF(30, 0), ovMTPoint::Vertex);
    }
};

namespace mtTest {
inline void registerTestTools()
{
    static ovMTRegistrar<TestRect> rect(TestRect::kTypeId, true);
    static ovMTRegistrar<TestLine> line(TestLine::kTypeId, false);
}

// A known password in the administrator store, set before the store is first opened.
inline void preparePasswordStore()
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ORVI"),
                    QStringLiteral("ORVI_UserDatabase"));
    store.setValue(QStringLiteral("password_hash"), ovUserDatabase::hashPassword(QStringLiteral("mtbase-pass"), 1000));
    store.sync();
}

inline bool logInAdmin()
{
    return ovUserDatabase::instance()->logIn(QStringLiteral("mtbase-pass"));
}

inline void logOutAdmin()
{
    ovUserDatabase::instance()->logOut();
}

inline cv::Mat greyImage(int rows = 100, int cols = 120, int value = 128)
{
    return cv::Mat(rows, cols, CV_8UC1, cv::Scalar(value));
}
} // namespace mtTest
