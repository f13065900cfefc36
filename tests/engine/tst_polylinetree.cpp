/*
 * Checks the nearest-point search of ovPolylineTree on small polylines whose answers can be worked
 * out by hand. A thin wrapper turns QPointF input into cv::Point2d, and each test makes its own
 * tree, then queries it or looks at its nodes. A search starts from a candidate that is replaced
 * only by something nearer, so the tests pick that start on purpose: far away to force a result,
 * close by to see it kept.
 */
#include "ovTestSupport.h"

#include "board/engine/imaging/ovPolylineTree.h"

#include <QPointF>
#include <QVector>

#include <cmath>

namespace {
// The tree on the tools' own point type, as the spline tool hands it its curve.
class Tree
{
public:
    bool build(const QVector<QPointF>& points)
    {
        std::vector<cv::Point2d> converted;
        for (const QPointF& p : points)
            converted.emplace_back(p.x(), p.y());
        return m_tree.build(converted);
    }
    bool isEmpty() const { return m_tree.isEmpty(); }
    const ovPolylineTree::Node* root() const { return m_tree.root(); }
    // The incoming candidate sets the distance to beat; when nothing beats it, both reference
    // arguments come back unchanged.
    void closestPoint(const QPointF& query, QPointF& candidate, QPointF& segmentStart) const
    {
        cv::Point2d c(candidate.x(), candidate.y()), s(segmentStart.x(), segmentStart.y());
        m_tree.closestPoint(cv::Point2d(query.x(), query.y()), c, s);
        candidate = QPointF(c.x, c.y);
        segmentStart = QPointF(s.x, s.y);
    }

private:
    ovPolylineTree m_tree;
};
} // namespace

class tst_polylinetree : public QObject
{
    Q_OBJECT
private slots:
    void fewerThanTwoPointsGiveNoTree();
    void twoPointsGiveOneLeaf();
    void closestPointOnAPolyline_data();
    void closestPointOnAPolyline();
    void nearerStartingCandidateIsKept();
    void zeroLengthSegmentsGiveNoCandidate();
};

void tst_polylinetree::fewerThanTwoPointsGiveNoTree()
{
    Tree tree;
    QVERIFY(!tree.build({QPointF(1, 1)}));
    QVERIFY(tree.isEmpty());
    QVERIFY(!tree.build({}));
    QPointF c(5, 5), s(-1, -1);
    tree.closestPoint(QPointF(0, 0), c, s);
    QCOMPARE(c, QPointF(5, 5));
    QCOMPARE(s, QPointF(-1, -1));
}

void tst_polylinetree::twoPointsGiveOneLeaf()
{
    Tree tree;
    QVERIFY(tree.build({QPointF(0, 0), QPointF(10, 0)}));
    const ovPolylineTree::Node* root = tree.root();
    // Even a single segment gets a root above its leaf. Both carry the same extent, with half1 = 5
    // for the length of 10.
    QVERIFY(root && root->left && !root->right);
    const ovPolylineTree::Node* leaf = root->left;
    QVERIFY(!leaf->left && !leaf->right);
    QCOMPARE(leaf->cx, root->cx);
    QCOMPARE(leaf->half1, root->half1);
    QCOMPARE(leaf->half1, 5.0);
    QCOMPARE(QPointF(leaf->ex, leaf->ey), QPointF(10, 0));
}

void tst_polylinetree::closestPointOnAPolyline_data()
{
    QTest::addColumn<QPointF>("query");
    QTest::addColumn<QPointF>("expected");
    QTest::newRow("above the first segment") << QPointF(4, 3) << QPointF(4, 0);
    // A close contest: the second stretch is 4 away at (10, 5), the third 5 away at (14, 10).
    QTest::newRow("right of the second") << QPointF(14, 5) << QPointF(10, 5);
    QTest::newRow("beyond the end") << QPointF(25, 14) << QPointF(20, 10);
    QTest::newRow("on the third") << QPointF(15, 10) << QPointF(15, 10);
}

void tst_polylinetree::closestPointOnAPolyline()
{
    QFETCH(QPointF, query);
    QFETCH(QPointF, expected);
    // An L-shaped path sampled densely, as the spline tool samples its curve.
    QVector<QPointF> points;
    for (int x = 0; x <= 10; ++x)
        points << QPointF(x, 0);
    // Starts at 1 because (10, 0) is already in, as 11 does below; this gives 30 segments of
    // length 1 and none of length zero.
    for (int y = 1; y <= 10; ++y)
        points << QPointF(10, y);
    for (int x = 11; x <= 20; ++x)
        points << QPointF(x, 10);
    Tree tree;
    QVERIFY(tree.build(points));
    // Far enough out that any point of the path wins. A reported segment start lies at most 1 from
    // the expected point: (3, 0) or (4, 0) for (4, 0).
    QPointF c(1e6, 1e6), s;
    tree.closestPoint(query, c, s);
    QVERIFY2(std::hypot(c.x() - expected.x(), c.y() - expected.y()) < 1e-4,
             qPrintable(QString("%1,%2").arg(c.x()).arg(c.y())));
    // The box of an inner node may give the point; its segment start is then (0, 0).
    QVERIFY(s == QPointF(0, 0) || std::hypot(s.x() - expected.x(), s.y() - expected.y()) <= 1.0 + 1e-9);
}

void tst_polylinetree::nearerStartingCandidateIsKept()
{
    Tree tree;
    QVERIFY(tree.build({QPointF(0, 0), QPointF(10, 0), QPointF(20, 0)}));
    // Only 0.5 from the query, while the polyline is 5 away. No vertex is at (-7, -7), so an
    // overwrite would show.
    QPointF c(5, 4.5), s(-7, -7);
    tree.closestPoint(QPointF(5, 5), c, s);
    QCOMPARE(c, QPointF(5, 4.5));
    QCOMPARE(s, QPointF(-7, -7));
}

void tst_polylinetree::zeroLengthSegmentsGiveNoCandidate()
{
    // A closed-looking polyline repeats its first point; its zero-length pieces never win.
    Tree tree;
    QVERIFY(tree.build({QPointF(0, 0), QPointF(0, 0), QPointF(10, 0), QPointF(10, 10), QPointF(0, 0)}));
    QPointF c(1e6, 1e6), s;
    // The nearest point is (5, 0), 2 away; the closing diagonal is nearly 5 away.
    tree.closestPoint(QPointF(5, -2), c, s);
    QVERIFY(std::hypot(c.x() - 5, c.y()) < 1e-4);
    QVERIFY(std::isfinite(c.x()) && std::isfinite(c.y()));
}

OV_TEST_MAIN_APPLESS(tst_polylinetree)
#include "tst_polylinetree.moc"
