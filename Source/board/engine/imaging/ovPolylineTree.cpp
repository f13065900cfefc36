/*
 * Keeps a polyline as a binary tree of oriented boxes and searches it for a point close to a
 * query. build() halves the point range recursively down to single segments, and computeBox() fits
 * a box to the points of each node. closestPoint() works down level by level, using the distances
 * from probeBox() to skip subtrees that are too far away. Nodes hold copies of the coordinates, so
 * the input points are not needed after build(); the tree owns its nodes through m_root.
 */
#include "board/engine/imaging/ovPolylineTree.h"

#include "board/engine/imaging/ovImagingDiagnostics.h"

#include <cstdio>

#include <cfloat>
#include <cmath>
#include <deque>

ovPolylineTree::~ovPolylineTree()
{
    clear();
}

void ovPolylineTree::clear()
{
    freeSubtree(m_root);
    m_root = nullptr;
}

void ovPolylineTree::freeSubtree(Node* node)
{
    if (!node)
        return;
    freeSubtree(node->left);
    freeSubtree(node->right);
    delete node;
}

// An earlier tree is dropped even when this returns false; closestPoint() then leaves its outputs
// alone.
bool ovPolylineTree::build(const std::vector<cv::Point2d>& points)
{
    clear();
    // A single point cannot be split into segments: splitting it would never end.
    if (points.size() < 2)
        return false;
    m_root = new Node;
    computeBox(m_root, points, 0, static_cast<int>(points.size()) - 1);
    split(m_root, points, 0, static_cast<int>(points.size()) - 1);
    return true;
}

// Tries the direction of each edge, including the closing one from the last point back to the
// first, and keeps the rectangle of least area. The cost grows with the square of the number of
// points.
void ovPolylineTree::computeBox(Node* node, const std::vector<cv::Point2d>& points, int first, int last)
{
    const int n = last - first + 1;
    double best = FLT_MAX;
    for (int i = 0; i < n; ++i)
    {
        const cv::Point2d& po = points[first + (i == 0 ? n - 1 : i - 1)];
        const cv::Point2d& pi = points[first + i];
        const double ex = pi.x - po.x;
        const double ey = pi.y - po.y;
        const float length = static_cast<float>(std::sqrt(ex * ex + ey * ey));
        if (!(length > 0.0f))
            continue; // a zero-length edge gives no direction
        const double a1x = ex / length;
        const double a1y = ey / length;
        const double a2x = -a1y;
        const double a2y = a1x;
        // Zero is a valid start for all four extents because po is itself one of the points and
        // projects to (0,0). With po (0,0), pi (4,0) and a third point (4,2), s spans 0 to 4 and t
        // spans 0 to 2: centre (2,1), half sizes 2 and 1.
        float minS = 0, maxS = 0, minT = 0, maxT = 0;
        for (int j = 0; j < n; ++j)
        {
            const double dx = points[first + j].x - po.x;
            const double dy = points[first + j].y - po.y;
            const float s = static_cast<float>(dx * a1x + dy * a1y);
            const float t = static_cast<float>(dx * a2x + dy * a2y);
            minS = std::min(minS, s);
            maxS = std::max(maxS, s);
            minT = std::min(minT, t);
            maxT = std::max(maxT, t);
        }
        const double area = static_cast<double>(maxT - minT) * static_cast<double>(maxS - minS);
        if (area < best)
        {
            best = area;
            const double ms = (static_cast<double>(maxS) + minS) / 2;
            const double mt = (static_cast<double>(maxT) + minT) / 2;
            node->cx = po.x + ms * a1x + mt * a2x;
            node->cy = po.y + ms * a1y + mt * a2y;
            node->a1x = a1x;
            node->a1y = a1y;
            node->a2x = a2x;
            node->a2y = a2y;
            node->half1 = (static_cast<double>(maxS) - minS) / 2;
            node->half2 = (static_cast<double>(maxT) - minT) / 2;
        }
    }
}

void ovPolylineTree::split(Node* node, const std::vector<cv::Point2d>& points, int first, int last)
{
    const int n = last - first + 1;
    auto leaf = [&](int a) {
        Node* l = new Node;
        computeBox(l, points, a, a + 1);
        l->sx = points[a].x;
        l->sy = points[a].y;
        l->ex = points[a + 1].x;
        l->ey = points[a + 1].y;
        return l;
    };
    if (n < 2)
        return;
    // A lone segment has to go on the left: closestPoint() takes a node without a left child for a
    // leaf.
    if (n == 2)
    {
        node->left = leaf(first);
        return;
    }
    if (n == 3)
    {
        node->left = leaf(first);
        node->right = leaf(first + 1);
        return;
    }
    // Both halves share the middle point, otherwise the segment across the cut would be in
    // neither. Five points split into 0 to 2 and 2 to 4, four points into 0 to 1 and 1 to 3.
    const int half = (n + 1) / 2;
    node->left = new Node;
    computeBox(node->left, points, first, first + half - 1);
    split(node->left, points, first, first + half - 1);
    node->right = new Node;
    computeBox(node->right, points, first + half - 1, last);
    split(node->right, points, first + half - 1, last);
}

namespace {
struct BoxProbe
{
    double bx, by; // nearest point of the box
    double d;      // distance to the box
    double qx, qy; // candidate on a side of the box
    float e;       // distance to the candidate
};

BoxProbe probeBox(const ovPolylineTree::Node& n, double px, double py)
{
    const double dx = px - n.cx;
    const double dy = py - n.cy;
    float h = static_cast<float>(dx * n.a1x + dy * n.a1y);
    float r = static_cast<float>(dx * n.a2x + dy * n.a2y);
    // Clamping the query's coordinates along the two box axes gives the nearest point of the box;
    // a query inside stays where it is, so d comes out at about 0.
    h = std::min(std::max(h, static_cast<float>(-n.half1)), static_cast<float>(n.half1));
    r = std::min(std::max(r, static_cast<float>(-n.half2)), static_cast<float>(n.half2));
    BoxProbe b;
    b.bx = n.cx + h * n.a1x + r * n.a2x;
    b.by = n.cy + h * n.a1y + r * n.a2y;
    b.d = std::hypot(px - b.bx, py - b.by);
    // k1 carries the clamped point across to the opposite side: with half1 = 3 and h = 2 it is 5,
    // so q1 lands at -3 on the first axis. k2 does the same on the second.
    const double k1 = h > 0 ? h + n.half1 : h - n.half1;
    const double k2 = r > 0 ? r + n.half2 : r - n.half2;
    const double q1x = b.bx - k1 * n.a1x, q1y = b.by - k1 * n.a1y;
    const double q2x = b.bx - k2 * n.a2x, q2y = b.by - k2 * n.a2y;
    const float d1 = static_cast<float>((px - q1x) * (px - q1x) + (py - q1y) * (py - q1y));
    const float d2 = static_cast<float>((px - q2x) * (px - q2x) + (py - q2y) * (py - q2y));
    b.e = std::sqrt(std::min(d1, d2));
    if (d2 > d1)
    {
        b.qx = q1x;
        b.qy = q1y;
    }
    else
    {
        b.qx = q2x;
        b.qy = q2y;
    }
    return b;
}
} // namespace

// The candidate is input as well as output: its distance to the query is the first bound to beat.
// If nothing beats it, candidate and segmentStart keep what the caller passed.
void ovPolylineTree::closestPoint(const cv::Point2d& query, cv::Point2d& candidate, cv::Point2d& segmentStart) const
{
    if (!m_root)
        return;
    const double px = query.x;
    const double py = query.y;
    float best = static_cast<float>(std::hypot(px - candidate.x, py - candidate.y));
    const Node* resultNode = nullptr;
    std::deque<const Node*> queue{m_root};
    while (!queue.empty())
    {
        const Node* n = queue.front();
        queue.pop_front();
        if (n->left)
        {
            // The bound may have dropped since this node was queued, so its box is tested again
            // before its children are looked at.
            const BoxProbe b = probeBox(*n, px, py);
            if (!(best > b.d))
                continue; // nothing inside this box can be nearer
            if (best > b.e)
            {
                best = b.e;
                candidate = cv::Point2d(b.qx, b.qy);
                resultNode = n;
            }
        }
        else
        {
            const double vx = n->ex - n->sx, vy = n->ey - n->sy;
            const float den = static_cast<float>(vx * vx + vy * vy);
            if (den > 0.0f)
            {
                const float num = static_cast<float>((px - n->sx) * vx + (py - n->sy) * vy);
                // Clamping keeps the foot on the segment. For (0,0) to (4,0) and the query (6,3),
                // num / den is 24 / 16 = 1.5, so t becomes 1 and the foot is the end point (4,0).
                const double t = std::min(std::max(num / den, 0.0f), 1.0f);
                const double fx = n->sx + t * vx, fy = n->sy + t * vy;
                const double d = std::hypot(px - fx, py - fy);
                if (best > d)
                {
                    best = static_cast<float>(d);
                    candidate = cv::Point2d(fx, fy);
                    resultNode = n;
                }
            }
        }
        double dLeft = 0, dRight = 0;
        // Both children are probed before either is queued, so a gain from one can rule out the
        // other. For a leaf the loop and both pushes do nothing.
        for (const Node* child : {n->left, n->right})
        {
            if (!child)
                continue;
            const BoxProbe b = probeBox(*child, px, py);
            if (child == n->left)
                dLeft = b.d;
            else
                dRight = b.d;
            if (b.e < best)
            {
                best = b.e;
                candidate = cv::Point2d(b.qx, b.qy);
                resultNode = child;
            }
        }
        if (n->right && best > dRight)
            queue.push_back(n->right);
        if (n->left && best > dLeft)
            queue.push_back(n->left);
    }
    const bool tracing = ovImagingDiagnostics::traceEnabled();
    char line[160];
    if (tracing)
    {
        std::snprintf(line, sizeof line, "closest pt(%2f,%2f)", candidate.x, candidate.y);
        ovImagingDiagnostics::trace(line);
    }
    if (resultNode)
    {
        segmentStart = cv::Point2d(resultNode->sx, resultNode->sy);
        if (tracing)
        {
            std::snprintf(line, sizeof line, "start (%2f,%2f), end(%2f,%2f)", resultNode->sx, resultNode->sy,
                          resultNode->ex, resultNode->ey);
            ovImagingDiagnostics::trace(line);
        }
    }
}
