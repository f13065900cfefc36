// The robot of a component whose body shows several dark sections in one row (type code 109).
// It keeps the QFP robot's lead list, handles, hand editing and drawing, with one lead per
// section: found on a template by a Sauvola threshold and the edge contours of the region,
// measured on an inspected image by their object pixels and tested pairwise for bridges.
// The work itself is ovSegmentNSections and ovInspectNSections.
#pragma once

#include "board/pintools/ovb_QFP.h"

class ovb_NSections : public ovb_QFP
{
    Q_OBJECT
    // The engine's defaults set the range through the meta-object.
    Q_PROPERTY(double sauvolaRange MEMBER sauvolaRange)
public:
    ovb_NSections();
    ovb_NSections(const ovb_NSections& other);
    ~ovb_NSections() override;

    void segment() override;
    bool inspect() override;
    bool makeInspectionJob(ovbInspectionJob& job) override;
    cv::Mat regionMask(cv::Mat image) override;
    void fromXml(QDomNamedNodeMap attributes, QDomElement element) override;
    QMap<QString, ovAttribute> toAttributes() override;

    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

    // The sections lie side by side along x (true) or one above another.
    bool IsHorizontal = true;
    // Dynamic range R of the Sauvola threshold (attribute "ThresholdOffset").
    double sauvolaRange = 128.0;

private:
    // Writes a measurement of the sections back (GUI thread); answers as inspect() does.
    bool writeSections(const ovNSectionInspectParameters& p, ovLeadStatus status,
                       const ovNSectionInspectResult& result);
};
