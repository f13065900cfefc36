// The point of a polyline closest to a query point, through a tree of oriented bounding
// boxes (smallest-area rectangles) whose leaves hold single segments.
#pragma once

#include <opencv2/core.hpp>

#include <vector>

class ovPolylineTree
{
public:
    ovPolylineTree() = default;
    ~ovPolylineTree();
    ovPolylineTree(const ovPolylineTree&) = delete;
    ovPolylineTree& operator=(const ovPolylineTree&) = delete;

    // Builds the tree over the points; fewer than 2 points leave the tree empty (false).
    bool build(const std::vector<cv::Point2d>& points);
    void clear();
    bool isEmpty() const { return m_root == nullptr; }

    // On entry `candidate` is a starting candidate; only points nearer to `query` replace it.
    // When a node gives the result, `segmentStart` receives that node's segment start.
    void closestPoint(const cv::Point2d& query, cv::Point2d& candidate, cv::Point2d& segmentStart) const;

    struct Node
    {
        Node* left = nullptr;
        Node* right = nullptr;
        double cx = 0, cy = 0;
        double a1x = 0, a1y = 0;
        double a2x = 0, a2y = 0;
        double half1 = 0, half2 = 0;
        double sx = 0, sy = 0;
        double ex = 0, ey = 0;
    };
    const Node* root() const { return m_root; }

private:
    static void computeBox(Node* node, const std::vector<cv::Point2d>& points, int first, int last);
    static void split(Node* node, const std::vector<cv::Point2d>& points, int first, int last);
    static void freeSubtree(Node* node);

    Node* m_root = nullptr;
};
