// Crop, rescale, straighten and rotation: the filters that change the image's geometry, with
// their commands, their panels and the panels' calibrated units.

#include "filters/ovFilters.h"
#include "filters/ovFilters_p.h"

#include "base/ovLog.h"
#include "core/ovCore_ImageManager.h"
#include "filters/imaging/ovFilterOps.h"
#include "filters/ovHelperTools.h"
#include "image/ovImage.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include <opencv2/imgproc.hpp>

#include <algorithm>

using ovFilterOps::Status;
using namespace ovFiltersPrivate;

namespace {
// A demonstration turn of a button picture about its integer centre, same size.
void turnInPlace(cv::Mat& picture, double angle)
{
    // An empty picture has nothing to turn, and warpAffine() does not accept an empty source.
    if (picture.empty())
        return;
    // The division is done in integers before the cast, so a picture 25 pixels wide turns about x
    // = 12, not 12.5.
    const cv::Point2f centre(float(picture.cols / 2), float(picture.rows / 2));
    const cv::Mat m = cv::getRotationMatrix2D(centre, angle, 1.0);
    // warpAffine() is documented as not working in place, so it reads a clone while it writes back
    // into picture. The size is kept: corners that turn out of the frame are cut off, and
    // uncovered areas become zero in each channel, alpha included.
    cv::warpAffine(picture.clone(), picture, m, picture.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                   cv::Scalar::all(0));
}

ovImage* managerImage()
{
    return ovCore_ImageManager::instance()->processingImage();
}
} // namespace

// =========================================================================== commands

void ovFilter_CmdCrop::setRect(int rx, int ry, int rw, int rh)
{
    // The rectangle is stored as given, in pixels. Fitting it to the image is left to redo(),
    // which knows the source size.
    x = rx;
    y = ry;
    width = rw;
    height = rh;
}

void ovFilter_CmdCrop::redo()
{
    if (m_sourceImage.empty())
        return;
    // A negative origin moves to 0 with the size unchanged, and whatever hangs over the right or
    // bottom edge is cut. In an image 640 wide, x = 600 with width = 100 gives cx = 600 and cw =
    // 40.
    double cx = std::max(0.0, x), cy = std::max(0.0, y), cw = width, ch = height;
    if (cx + cw > m_sourceImage.cols)
        cw = m_sourceImage.cols - cx;
    if (cy + ch > m_sourceImage.rows)
        ch = m_sourceImage.rows - cy;
    // A rectangle that starts at or beyond the right or bottom edge reaches this point with cw or
    // ch at zero or below. Leaving here keeps m_resultImage as it was and spares crop() an invalid
    // cv::Rect.
    if (cw <= 0 || ch <= 0)
        return;
    cv::Mat computed;
    // The operation writes to a local Mat, and keepIfOk() receives its status along with the
    // target, so a failed crop does not replace an earlier result.
    keepIfOk(ovFilterOps::crop(m_sourceImage, computed, cv::Rect(int(cx), int(cy), int(cw), int(ch))), computed,
             m_resultImage);
}

// Draws a fixed sample frame on the button picture, independent of the command's own rectangle.
// The drawing goes into m_thumbnail itself, so it has to be finished before the base method is
// called.
QPixmap ovFilter_CmdCrop::previewPixmap()
{
    if (!m_thumbnail.empty())
    {
        const int w = m_thumbnail.cols, h = m_thumbnail.rows;
        cv::Mat mask(h, w, CV_8UC1, cv::Scalar(0));
        // With h = 60 the frame rows are 10 and 50 and the mask covers rows 11 to 49, so the frame
        // lines lie just outside the mask. Columns work the same way.
        for (int r = h / 6 + 1; r < 5 * h / 6; ++r)
            for (int c = w / 6 + 1; c < 5 * w / 6; ++c)
                mask.at<uchar>(r, c) = 255;
        cv::Mat inside(m_thumbnail.size(), m_thumbnail.type(), cv::Scalar::all(0));
        m_thumbnail.copyTo(inside, mask);
        // The masked copy is added on top of the dimmed picture: a grey value of 100 becomes 60
        // outside the frame and 60 + 80 = 140 inside. The sum saturates, so bright inner pixels of
        // an 8-bit thumbnail stop at 255.
        cv::addWeighted(m_thumbnail, 0.6, inside, 0.8, 0.0, m_thumbnail);
        cv::Scalar white = cv::Scalar::all(255);
        // With four channels the last value is alpha, which makes the frame lines slightly
        // translucent.
        if (m_thumbnail.channels() == 4)
            white[3] = 225;
        m_thumbnail.row(h / 6).setTo(white);
        m_thumbnail.row(std::min(5 * h / 6, h - 1)).setTo(white);
        m_thumbnail.col(w / 6).setTo(white);
        m_thumbnail.col(std::min(5 * w / 6, w - 1)).setTo(white);
    }
    return ovFilter_CmdBase::previewPixmap();
}

void ovFilter_CmdRescale::setParameters(int w, int h, int interp)
{
    // Sizes of zero or less become 1, so rescale() is never handed an empty target size from here.
    // The panel can send 0, because its width and height boxes start at 0.
    width = w <= 0 ? 1 : w;
    height = h <= 0 ? 1 : h;
    // The panel passes its combo box index. The list runs from nearest neighbor (0) to Lanczos
    // (4), the same order as OpenCV's INTER_NEAREST to INTER_LANCZOS4, so reordering the list
    // would change the meaning of this number.
    interpolation = interp;
}

void ovFilter_CmdRescale::redo()
{
    if (m_sourceImage.empty())
        return;
    cv::Mat computed;
    keepIfOk(ovFilterOps::rescale(m_sourceImage, computed, cv::Size(width, height), interpolation), computed,
             m_resultImage);
}

QPixmap ovFilter_CmdRescale::previewPixmap()
{
    if (!m_thumbnail.empty())
    {
        const int c = m_thumbnail.cols, r = m_thumbnail.rows;
        // The middle three fifths are enlarged to the full thumbnail size. For a 100 x 100
        // thumbnail that is a 60 x 60 area starting at (20, 20).
        const cv::Rect centre(c / 5, r / 5, 3 * c / 5, 3 * r / 5);
        cv::Mat zoomed;
        // The enlarged picture replaces the thumbnail on success; with another status the plain
        // thumbnail goes on to the base method.
        if (ovFilterOps::rescale(m_thumbnail(centre).clone(), zoomed, m_thumbnail.size(), interpolation) == Status::Ok)
            m_thumbnail = zoomed;
    }
    return ovFilter_CmdBase::previewPixmap();
}

void ovFilter_CmdStraighten::redo()
{
    if (m_sourceImage.empty())
        return;
    cv::Mat computed;
    keepIfOk(ovFilterOps::straighten(m_sourceImage, computed, angle), computed, m_resultImage);
}

QPixmap ovFilter_CmdStraighten::previewPixmap()
{
    // The 5 degrees are a fixed sample for the button and do not depend on the command's angle.
    turnInPlace(m_thumbnail, 5.0);
    return ovFilter_CmdBase::previewPixmap();
}

// Sets the angle, or adds to it when relative is true, and brings it back by at most one full
// turn. That is enough for the panel, which sends steps of 90 or absolute values from -360 to 360.
// From 0, a step of -90 gives 270; from 300, a step of 90 gives 390 and then 30. Exactly 360 is
// left as it is.
void ovFilter_CmdRotation::setAngle(int degrees, bool relative)
{
    angle = relative ? angle + degrees : degrees;
    if (angle < 0)
        angle += 360;
    else if (angle > 360)
        angle -= 360;
}

void ovFilter_CmdRotation::redo()
{
    if (m_sourceImage.empty())
        return;
    cv::Mat computed;
    keepIfOk(ovFilterOps::rotate(m_sourceImage, computed, angle), computed, m_resultImage);
}

QPixmap ovFilter_CmdRotation::previewPixmap()
{
    // OpenCV counts positive angles counter-clockwise, so -90 shows a quarter turn clockwise.
    turnInPlace(m_thumbnail, -90.0);
    return ovFilter_CmdBase::previewPixmap();
}

// =========================================================================== panels

// --- geometry panels' calibration

ovImage* ovFilter_ParaGeometry::fetchImage()
{
    // Looks the image up afresh on each call and keeps it in m_image, which toShown() and
    // toPixels() read. Call this before converting, or the conversion uses the calibration of
    // whichever image was fetched last.
    m_image = managerImage();
    return m_image.data();
}

double ovFilter_ParaGeometry::toShown(double pixels) const
{
    // Converts a pixel length to the unit shown in the boxes. Without an image or a calibration
    // the number passes through unchanged, and toPixels() has the same fallback, so the two stay a
    // matching pair.
    return (m_image && m_image->isCalibrated()) ? m_image->calibratedLength(pixels) : pixels;
}

double ovFilter_ParaGeometry::toPixels(double shown) const
{
    return (m_image && m_image->isCalibrated()) ? m_image->toPixelLength(shown) : shown;
}

// --- crop

ovFilter_ParaCrop::ovFilter_ParaCrop()
{
    // QT_TR_NOOP marks the name for the translation tools but leaves the string itself
    // untranslated, while the tooltip is translated at once by tr().
    describe(this, "ovFilter_ParaCrop", QStringLiteral(QT_TR_NOOP("Crop")), tr("Crop image"), 1);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    label = newLabel("label");
    label_2 = newLabel("label_2");
    label_3 = newLabel("label_3");
    label_4 = newLabel("label_4");
    spin_x = newDoubleSpin("spin_x", 0, 999999, 0);
    spin_y = newDoubleSpin("spin_y", 0, 999999, 0);
    spin_width = newDoubleSpin("spin_width", 0, 999999, 0);
    spin_height = newDoubleSpin("spin_height", 0, 999999, 0);
    grid->addWidget(label, 0, 0);
    grid->addWidget(spin_x, 0, 1);
    grid->addWidget(label_2, 1, 0);
    grid->addWidget(spin_y, 1, 1);
    grid->addWidget(label_3, 2, 0);
    grid->addWidget(spin_width, 2, 1);
    grid->addWidget(label_4, 3, 0);
    grid->addWidget(spin_height, 3, 1);
    grid->addItem(newSpacer(), 4, 0, 1, 2);
    // The labels must exist before this call, since retranslate() writes to them.
    retranslate();
    auto* tool = new ovHelper_ToolCrop;
    m_helperTool = tool;
    connect(tool, &ovHelper_ToolCrop::sigRectChanged, this, &ovFilter_ParaCrop::slotRectChangedFromHelper);
    for (QDoubleSpinBox* spin : {spin_x, spin_y, spin_width, spin_height})
        connect(spin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                &ovFilter_ParaCrop::slotParametersChanged);
}

ovHelper_ToolCrop* ovFilter_ParaCrop::cropTool() const
{
    // The cast is unchecked and relies on the constructor having put an ovHelper_ToolCrop into
    // m_helperTool.
    return static_cast<ovHelper_ToolCrop*>(m_helperTool.data());
}

void ovFilter_ParaCrop::retranslate()
{
    setWindowTitle(tr("Crop"));
    button()->setToolTip(tr("Crop image"));
    label->setText(tr("X : "));
    label_2->setText(tr("Y : "));
    label_3->setText(tr("Width :"));
    label_4->setText(tr("Height :"));
}

void ovFilter_ParaCrop::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    ovFilter_ParaBase::changeEvent(event);
}

ovFilter_CmdBase* ovFilter_ParaCrop::createCommand()
{
    if (ovImage* image = fetchImage())
    {
        if (image->isCalibrated())
            ovLog::log(tr("This image is calibrarted"), 1);
        // The origin may go as far as the image edge, in shown units. Width and height get no
        // limit here, because applyValues() trims them against the current origin.
        spin_x->setMaximum(toShown(image->width()));
        spin_y->setMaximum(toShown(image->height()));
    }
    return adopt(new ovFilter_CmdCrop);
}

void ovFilter_ParaCrop::resetParameters()
{
    // Without the blockers each setValue() would run applyValues() on a half-updated rectangle. It
    // also means that the command does not receive these defaults from here.
    const QSignalBlocker a(spin_x), b(spin_y), c(spin_width), d(spin_height);
    if (!fetchImage())
        return;
    // The defaults are meant in pixels, a 100 x 100 area at (50, 50), and are converted so that a
    // calibrated image starts with the same area.
    spin_x->setValue(toShown(50));
    spin_y->setValue(toShown(50));
    spin_width->setValue(toShown(100));
    spin_height->setValue(toShown(100));
}

void ovFilter_ParaCrop::slotRectChangedFromHelper(QRectF rect)
{
    if (fetchImage())
    {
        // The tool reports pixels. The boxes are filled silently, so the four changes lead to one
        // update below instead of four.
        const QSignalBlocker a(spin_x), b(spin_y), c(spin_width), d(spin_height);
        spin_x->setValue(toShown(rect.x()));
        spin_y->setValue(toShown(rect.y()));
        spin_width->setValue(toShown(rect.width()));
        spin_height->setValue(toShown(rect.height()));
    }
    // Passing false keeps applyValues() from sending the rectangle back to the tool it has just
    // come from.
    applyValues(false);
}

void ovFilter_ParaCrop::slotParametersChanged()
{
    // sender() is set when a spin box signal led here and null on a direct call outside a signal,
    // so just the user's edits count as coming from a control.
    applyValues(sender() != nullptr);
}

void ovFilter_ParaCrop::applyValues(bool fromControl)
{
    auto* command = static_cast<ovFilter_CmdCrop*>(currentCommand());
    ovImage* image = fetchImage();
    if (!command || !image)
        return;
    double x = spin_x->value(), y = spin_y->value(), w = spin_width->value(), h = spin_height->value();
    if (fromControl)
    {
        const double imageWidth = toShown(image->width()), imageHeight = toShown(image->height());
        // The origin wins over the size: in an uncalibrated image 640 wide, x = 600 and w = 100
        // leave w = 40. The comparison is made in shown units on both sides.
        if (x > imageWidth - w)
            w = imageWidth - x;
        if (y > imageHeight - h)
            h = imageHeight - y;
        {
            // Writing the trimmed size back would otherwise emit valueChanged and enter this
            // method again.
            const QSignalBlocker c(spin_width), d(spin_height);
            spin_width->setValue(w);
            spin_height->setValue(h);
        }
        cropTool()->setRect(QRectF(toPixels(x), toPixels(y), toPixels(w), toPixels(h)));
    }
    // The command takes whole pixels, with fractions cut off. The rectangle is just stored; redo()
    // is not called here.
    command->setRect(int(toPixels(x)), int(toPixels(y)), int(toPixels(w)), int(toPixels(h)));
}

// --- rescale

ovFilter_ParaRescale::ovFilter_ParaRescale()
{
    describe(this, "ovFilter_ParaRescale", QStringLiteral(QT_TR_NOOP("Rescale")), tr("Rescale image"), 1);
    auto* form = new QFormLayout(this);
    form->setObjectName(QStringLiteral("formLayout"));
    form->setSpacing(6);
    form->setContentsMargins(11, 11, 11, 11);
    label = newLabel("label");
    label_2 = newLabel("label_2");
    label_3 = newLabel("label_3");
    label_4 = newLabel("label_4");
    label_5 = newLabel("label_5");
    spin_xscale = newDoubleSpin("spin_xscale", 0.001, 5, 0.5, 4);
    spin_xscale->setSingleStep(0.1);
    spin_yscale = newDoubleSpin("spin_yscale", 0.001, 5, 0.5, 4);
    spin_yscale->setSingleStep(0.1);
    spin_width = newDoubleSpin("spin_width", 0, 5000, 0);
    spin_height = newDoubleSpin("spin_height", 0, 5000, 0);
    cb_interpolation = new QComboBox;
    cb_interpolation->setObjectName(QStringLiteral("cb_interpolation"));
    form->addRow(label, spin_xscale);
    form->addRow(label_2, spin_yscale);
    form->addRow(label_3, spin_width);
    form->addRow(label_4, spin_height);
    form->addRow(label_5, cb_interpolation);
    // Fills the interpolation list as well as the labels, so it has to come before an index is
    // selected.
    retranslate();
    cb_interpolation->setCurrentIndex(0);
    auto* tool = new ovHelper_ToolRescale;
    m_helperTool = tool;
    connect(tool, &ovHelper_ToolRescale::sigSizeChanged, this, &ovFilter_ParaRescale::slotSizeChangedFromHelper);
    // The connections come last, so the initial values and the filling of the list do not trigger
    // the slot.
    for (QDoubleSpinBox* spin : {spin_xscale, spin_yscale, spin_width, spin_height})
        connect(spin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                &ovFilter_ParaRescale::slotParametersChanged);
    connect(cb_interpolation, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ovFilter_ParaRescale::slotParametersChanged);
}

ovHelper_ToolRescale* ovFilter_ParaRescale::rescaleTool() const
{
    return static_cast<ovHelper_ToolRescale*>(m_helperTool.data());
}

void ovFilter_ParaRescale::retranslate()
{
    setWindowTitle(tr("Rescale"));
    button()->setToolTip(tr("Rescale image"));
    label->setText(tr("X Scale : "));
    label_2->setText(tr("Y Scale : "));
    label_3->setText(tr("Width (pixels) : "));
    label_4->setText(tr("Height (pixels) :"));
    label_5->setText(tr("Interpolation : "));
    // clear() drops the selection, so the index is saved first and restored after the translated
    // entries are in. Signals are blocked because a mere language change must not look like a new
    // choice.
    const int index = cb_interpolation->currentIndex();
    const QSignalBlocker block(cb_interpolation);
    cb_interpolation->clear();
    cb_interpolation->addItems(
        {tr("Nearest neighbor"), tr("Bilinear"), tr("Bicubic"), tr("Area-based"), tr("Lanczos (8x8)")});
    // On the first call the list is still empty and the index is -1, which becomes 0.
    cb_interpolation->setCurrentIndex(qMax(0, index));
}

void ovFilter_ParaRescale::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    ovFilter_ParaBase::changeEvent(event);
}

ovFilter_CmdBase* ovFilter_ParaRescale::createCommand()
{
    ovFilter_CmdBase* command = adopt(new ovFilter_CmdRescale);
    if (ovImage* image = fetchImage())
    {
        if (image->isCalibrated())
        {
            label_3->setText(tr("Width") + QStringLiteral(" (%1)  :").arg(image->caliTargetUnitShort()));
            label_4->setText(tr("Height") + QStringLiteral(" (%1) :").arg(image->caliTargetUnitShort()));
        }
        else
        {
            label_3->setText(tr("Width") + QStringLiteral(" (pixels)  :"));
            label_4->setText(tr("Height") + QStringLiteral(" (pixels) :"));
        }
    }
    return command;
}

void ovFilter_ParaRescale::resetParameters()
{
    spin_xscale->setValue(0.5);
    spin_yscale->setValue(0.5);
    spin_width->setValue(0);
    spin_height->setValue(0);
    // Index 1 is the bilinear entry of the list that retranslate() fills.
    cb_interpolation->setCurrentIndex(1);
}

void ovFilter_ParaRescale::slotSizeChangedFromHelper(QSizeF size)
{
    ovImage* image = fetchImage();
    // Width and height are divisors below, so an image without extent has to be turned away.
    if (!image || image->width() <= 0 || image->height() <= 0)
        return;
    {
        const QSignalBlocker a(spin_xscale), b(spin_yscale), c(spin_width), d(spin_height), e(cb_interpolation);
        spin_width->setValue(toShown(size.width()));
        spin_height->setValue(toShown(size.height()));
        spin_xscale->setValue(size.width() / image->width());
        spin_yscale->setValue(size.height() / image->height());
    }
    // The size is read back from the boxes, so the command gets the value after their limit of
    // 5000 has been applied, not the tool's raw size.
    if (auto* command = static_cast<ovFilter_CmdRescale*>(currentCommand()))
        command->setParameters(int(toPixels(spin_width->value())), int(toPixels(spin_height->value())),
                               cb_interpolation->currentIndex());
}

void ovFilter_ParaRescale::slotParametersChanged()
{
    auto* command = static_cast<ovFilter_CmdRescale*>(currentCommand());
    ovImage* image = fetchImage();
    if (!command || !image || image->width() <= 0 || image->height() <= 0)
        return;
    // The branches below tell the controls apart by object name, so the names set in the
    // constructor must stay in step with them. The interpolation box matches no branch and leaves
    // the sizes as they are.
    const QString from = sender() ? sender()->objectName() : QString();
    if (from == QLatin1String("spin_xscale"))
    {
        const QSignalBlocker block(spin_width);
        spin_width->setValue(toShown(spin_xscale->value() * image->width()));
    }
    else if (from == QLatin1String("spin_yscale"))
    {
        const QSignalBlocker block(spin_height);
        spin_height->setValue(toShown(spin_yscale->value() * image->height()));
    }
    else if (from == QLatin1String("spin_width"))
    {
        const QSignalBlocker block(spin_xscale);
        // Each scale and its size box are kept in step, with the partner's signals blocked to stop
        // the change from bouncing back. In an uncalibrated image 640 wide, a width of 320 gives a
        // scale of 0.5. X and Y are independent; no aspect ratio is enforced.
        spin_xscale->setValue(toPixels(spin_width->value()) / image->width());
    }
    else if (from == QLatin1String("spin_height"))
    {
        const QSignalBlocker block(spin_yscale);
        spin_yscale->setValue(toPixels(spin_height->value()) / image->height());
    }
    const double w = toPixels(spin_width->value()), h = toPixels(spin_height->value());
    rescaleTool()->setSize(QSizeF(w, h));
    command->setParameters(int(w), int(h), cb_interpolation->currentIndex());
}

// --- straighten

ovFilter_ParaStraighten::ovFilter_ParaStraighten()
{
    describe(this, "ovFilter_ParaStraighten", QStringLiteral(QT_TR_NOOP("Straighten")), tr("Straighten image"), 1);
    setWindowTitle(tr("Straighten"));
    QGridLayout* grid = newGrid(this);
    // The slider counts tenths of a degree, since QSlider holds integers: -300 to 300 stands for
    // -30.0 to 30.0 in the spin box.
    slider_angle = newSlider("slider_angle", -300, 300, 0);
    spin_angle = newDoubleSpin("spin_angle", -30, 30, 0, 1);
    spin_angle->setSingleStep(0.1);
    grid->addWidget(slider_angle, 0, 0);
    grid->addWidget(spin_angle, 0, 1);
    grid->addItem(newSpacer(), 1, 0, 1, 2);
    m_helperTool = new ovHelper_ToolStraighten;
    connect(slider_angle, &QSlider::valueChanged, this, &ovFilter_ParaStraighten::slotParametersChanged);
    connect(spin_angle, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ovFilter_ParaStraighten::slotParametersChanged);
}

void ovFilter_ParaStraighten::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        setWindowTitle(tr("Straighten"));
        button()->setToolTip(tr("Straighten image"));
    }
    ovFilter_ParaBase::changeEvent(event);
}

ovFilter_CmdBase* ovFilter_ParaStraighten::createCommand()
{
    return adopt(new ovFilter_CmdStraighten);
}

void ovFilter_ParaStraighten::resetParameters()
{
    const QSignalBlocker a(slider_angle), b(spin_angle);
    slider_angle->setValue(0);
    spin_angle->setValue(0);
}

void ovFilter_ParaStraighten::slotParametersChanged()
{
    auto* command = static_cast<ovFilter_CmdStraighten*>(currentCommand());
    if (!command)
        return;
    const QString from = sender() ? sender()->objectName() : QString();
    if (from == QLatin1String("spin_angle"))
    {
        command->setAngle(spin_angle->value());
        const QSignalBlocker block(slider_angle);
        // An angle of 12.5 puts the slider at 125. With its signals blocked, the slider does not
        // call this slot a second time.
        slider_angle->setValue(int(spin_angle->value() * 10.0));
    }
    else if (from == QLatin1String("slider_angle"))
    {
        command->setAngle(slider_angle->value() / 10.0);
        const QSignalBlocker block(spin_angle);
        spin_angle->setValue(slider_angle->value() / 10.0);
    }
    // The result is recomputed before the base slot runs, so that slot finds it matching the new
    // angle.
    command->redo();
    ovFilter_ParaBase::slotParametersChanged();
}

// --- rotation

ovFilter_ParaRotation::ovFilter_ParaRotation()
{
    describe(this, "ovFilter_ParaRotation", QStringLiteral(QT_TR_NOOP("Rotation")), tr("Rotate image"), 1);
    QGridLayout* grid = newGrid(this);
    btn_clock = new QPushButton;
    btn_clock->setObjectName(QStringLiteral("btn_clock"));
    btn_clock->setMinimumHeight(40);
    btn_aclock = new QPushButton;
    btn_aclock->setObjectName(QStringLiteral("btn_aclock"));
    btn_aclock->setMinimumHeight(40);
    label = newLabel("label");
    spin_angle = newSpin("spin_angle", -360, 360, 0);
    grid->addWidget(btn_clock, 0, 0, 1, 2);
    grid->addWidget(btn_aclock, 1, 0, 1, 2);
    grid->addWidget(label, 2, 0);
    grid->addWidget(spin_angle, 2, 1);
    grid->addItem(newSpacer(), 3, 0, 1, 2);
    retranslate();
    m_helperTool = new ovHelper_ToolStraighten;
    connect(btn_clock, &QPushButton::clicked, this, &ovFilter_ParaRotation::slotParametersChanged);
    connect(btn_aclock, &QPushButton::clicked, this, &ovFilter_ParaRotation::slotParametersChanged);
    connect(spin_angle, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ovFilter_ParaRotation::slotParametersChanged);
}

void ovFilter_ParaRotation::retranslate()
{
    setWindowTitle(tr("Rotation"));
    button()->setToolTip(tr("Rotate image"));
    btn_clock->setText(tr("Rotate Clockwise 90°"));
    btn_aclock->setText(tr("Rotate Counterclockwise 90°"));
    label->setText(tr("Input degree ( 0° ~ 360° ) :"));
}

void ovFilter_ParaRotation::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    ovFilter_ParaBase::changeEvent(event);
}

ovFilter_CmdBase* ovFilter_ParaRotation::createCommand()
{
    return adopt(new ovFilter_CmdRotation);
}

void ovFilter_ParaRotation::resetParameters()
{
    const QSignalBlocker block(this);
    const QSignalBlocker spin(spin_angle);
    spin_angle->setValue(0);
}

void ovFilter_ParaRotation::slotParametersChanged()
{
    auto* command = static_cast<ovFilter_CmdRotation*>(currentCommand());
    // Without a sender there is no telling which control was used, so nothing is changed.
    if (!command || !sender())
        return;
    const QString from = sender()->objectName();
    // The command counts counter-clockwise angles as positive, which is why the clockwise button
    // subtracts 90 and the value of the spin box is negated. Buttons add to the current angle; the
    // box replaces it.
    if (from == QLatin1String("btn_clock"))
        command->setAngle(-90, true);
    else if (from == QLatin1String("btn_aclock"))
        command->setAngle(90, true);
    else if (from == QLatin1String("spin_angle"))
        command->setAngle(-spin_angle->value(), false);
    else
        return;
    {
        // The box shows the clockwise angle.
        const QSignalBlocker block(spin_angle);
        // A clockwise click from 0 gives the command 270 and the box 90. Typing -90 gives the
        // command 90 and the box 270. An angle of 0 is displayed as 360.
        spin_angle->setValue(360 - command->angle);
    }
    command->redo();
    ovFilter_ParaBase::slotParametersChanged();
}
