#pragma once

#include "docks/imaging/ovDockHistogram.h"
#include "docks/ovDockBase.h"
#include "image/ovImage.h"

#include <QList>
#include <QPointer>

#include <opencv2/core.hpp>

class QLabel;
class ovMTBase;
class ovWidget_DockHistogram;

// The "Histogram" dock: the grey-value distribution of the processing image or of the region
// of the one selected measurement tool, or the profile along a tool without an area, with the
// minimum, maximum, mean and standard deviation above the curve.
class ovDock_Histogram : public ovDockBase
{
    Q_OBJECT
public:
    explicit ovDock_Histogram(QWidget* parent = nullptr);
    ~ovDock_Histogram() override;

    ovWidget_DockHistogram* painter() const { return m_painter; }
    ovImage* image() const { return m_image; }
    // The four value labels: minimum, maximum, mean, standard deviation.
    QString valueText(int index) const;

    // The histogram and statistics of `image` inside `mask` (empty: the whole image).
    void updateHistogram(const cv::Mat& image, const cv::Mat& mask);
    void showProfile(const cv::Mat& image, const QList<double>& profile);

public slots:
    void slotSetProcessingImage(ovImage* image);
    void slotRemoveVImage(ovImage* image);
    void slotSetMTSelected(ovMTBase* base);
    void slotSetMTSelected();
    void slotChangeShowRGB();
    // The image's pixels were replaced or changed (a filter): counted again.
    void slotPixelsChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();

    QLabel* m_captions[4] = {};
    QLabel* m_values[4] = {};
    ovWidget_DockHistogram* m_painter = nullptr;
    QPointer<ovImage> m_image;
    // The whole picture's histogram, kept while the pixels it was counted from stay: a click that
    // leaves no single tool selected shows it again without counting every pixel once more.
    struct WholeCount
    {
        const ovImage* image = nullptr;
        const uchar* data = nullptr;
        int rows = 0;
        int cols = 0;
        int type = -1;
        bool valid = false;
        ovDockHistogram::Result result;
    };
    WholeCount m_whole;
    void showWholeHistogram(const cv::Mat& pixels);
    void showResult(const ovDockHistogram::Result& result, bool ok);
};
