#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <opencv2/core.hpp>

class ovImage;
#include "mtbase/ovMTBase.h"
class QAbstractSlider;
class QVBoxLayout;

// The base of the FILTERS tab's parameter panels. It keeps a deep copy of the image's pixels as
// the panel's source (never changed) and the last full result, and shows every preview on the
// image itself while the panel lives (the ribbon puts the source back on Cancel).
//
// Previews are coalesced: a parameter change only asks for an update, which runs once the event
// loop is idle, so a burst of slider ticks costs one computation. While the user holds one of the
// panel's sliders the filter runs on a preview-sized copy of the source and the picture is scaled
// up for display; when the slider is released (or a box is typed) it runs once on the full source,
// and that is the result the ribbon applies, the same as applying the filter once.
class ovIFParaBase : public QWidget
{
    Q_OBJECT
public:
    ovIFParaBase(ovImage* image, const QString& title);
    ~ovIFParaBase() override;

    QString title() const { return m_title; }
    cv::Mat sourceImage() const { return m_source; }
    cv::Mat resultImage() const { return m_result; }
    ovImage* image() const;

    // The parameters of the panel's script line (after the title and one blank); empty for
    // filters the preprocessing script does not replay.
    virtual QString parameterText() const { return QString(); }
    // Called on OK: makes the result the filter of the full source with the current values.
    virtual void commitResult();

    // Stores a deep copy of `result` and shows it (or the half/half comparison with the source).
    void showResult(const cv::Mat& result);
    // Forgets the image: the panel shows nothing more (the image was removed).
    void detachImage();
    // The panel's item on the image (crop rectangle, rescale frame, straightening grid), or null.
    ovMTBase* helperItem() const { return m_helperItem; }

    // Longer side of the preview-sized source.
    static constexpr int kPreviewSide = 1024;

public slots:
    void slotParameterChanged();

protected:
    // The filter of `source` with the panel's current values; false when there is nothing to
    // show (bad values, unsupported type). Runs on the full source or on the preview source.
    virtual bool compute(const cv::Mat& source, cv::Mat& result) = 0;
    // Whether parameter changes show a preview at all (crop and rescale compute only at OK).
    virtual bool previewsChanges() const { return true; }
    // Registers a slider whose dragging shows previews on the preview-sized source.
    void trackSlider(QAbstractSlider* slider);
    // Runs the update now (the first preview at construction).
    void updateNow();
    // Takes `item` as the panel's own item and lays it on the active view's image while the
    // panel lives.
    void addHelperItem(ovMTBase* item);

private slots:
    void slotRunUpdate();

private:
    bool sliderHeld() const;
    void display(const cv::Mat& picture);

    QPointer<ovImage> m_image;
    QString m_title;
    cv::Mat m_source;
    cv::Mat m_preview; // made on first use
    cv::Mat m_result;
    bool m_resultCurrent = false;
    QTimer m_coalesce;
    QList<QPointer<QAbstractSlider>> m_sliders;
    QPointer<ovMTBase> m_helperItem;

    void removeHelperItem();
};

// The one parameter dialog of the FILTERS tab: hosts exactly one panel, with OK and Cancel.
class ovIFParaDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ovIFParaDialog(QWidget* parent = nullptr);
    // Deletes the panel held so far and hosts `panel` (may be null).
    void setParameterPanel(ovIFParaBase* panel);
    ovIFParaBase* parameterPanel() const { return m_panel; }

public slots:
    void accept() override;

private:
    QVBoxLayout* m_layout = nullptr;
    QPointer<ovIFParaBase> m_panel;
};
