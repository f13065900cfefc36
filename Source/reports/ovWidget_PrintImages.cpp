/*
 * Shows the selected images as pages of a print preview, one image a page with an optional caption
 * above it, and sends the same pages to a printer. refresh() takes the selection from the image
 * manager and fills the image, picture and name lists in one order, so an index stands for the
 * same page in each. The preview then asks for its pages through paintRequested, and
 * slotPrintPreview paints them from those lists, with layoutPage placing picture and caption.
 * Changes of caption or printer only repaint, while a new selection or quality setting renders the
 * pictures again.
 */
#include "reports/ovWidget_PrintImages.h"

#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "reports/ovReportPageSetup.h"
#include "reports/ovReportPictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Pixels kept free at the top of a captioned page. At 96 dpi the 68 pixels are about 18 mm, so the
// two constants belong together: a higher resolution alone would shrink the band on paper.
constexpr int kCaptionBand = 68;
constexpr int kPageDpi = 96;
} // namespace

ovWidget_PrintImages::ovWidget_PrintImages(QWidget* parent) : QWidget(parent)
{
    // The widgets must exist before the connections below use them, and gridLayout_preview before
    // the preview is put into it.
    setupUi();
    connect(ovCore_ImageManager::instance(), &ovCore_ImageManager::sigImageSelectionChanged, this,
            &ovWidget_PrintImages::slotImageSelectionChanged);
    // A removed image leaves the pages, so no caption is read from a deleted image.
    connect(ovCore_ImageManager::instance(), &ovCore_ImageManager::sigRemoveVImage, this,
            &ovWidget_PrintImages::forgetImage);
    m_renderScale = 1.0;
    m_printer = new QPrinter(QPrinter::ScreenResolution);
    m_printer->setResolution(kPageDpi);
    // The preview works on this printer without owning it, so the printer has to be made first.
    m_preview = new QPrintPreviewWidget(m_printer, this);
    gridLayout_preview->addWidget(m_preview, 0, 0);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &ovWidget_PrintImages::slotPrintPreview);
    // Filling the empty box makes its first entry current, and that name goes to the printer. It
    // is the first one listed, not necessarily the system's default printer.
    comboBox->addItems(QPrinterInfo::availablePrinterNames());
    m_printer->setPrinterName(comboBox->currentText());

    connect(btn_next, &QPushButton::clicked, this, &ovWidget_PrintImages::slotShowNextImage);
    connect(btn_prev, &QPushButton::clicked, this, &ovWidget_PrintImages::slotShowPrevImage);
    connect(btn_cancel, &QPushButton::clicked, this, &ovWidget_PrintImages::slotCancelPrint);
    connect(btn_print, &QPushButton::clicked, this, &ovWidget_PrintImages::slotPrint);
    connect(btn_printerSetup, &QPushButton::clicked, this, &ovWidget_PrintImages::slotPrinterSetup);
    connect(btn_fitView, &QPushButton::clicked, m_preview, &QPrintPreviewWidget::fitInView);
    connect(btn_fitWidth, &QPushButton::clicked, m_preview, &QPrintPreviewWidget::fitToWidth);
    // The lambdas keep the clicked(bool) argument away from zoomIn and zoomOut. Connected
    // directly, its false would arrive as a zoom factor of 0 in place of their default step.
    connect(btn_zoomIn, &QPushButton::clicked, m_preview, [this] { m_preview->zoomIn(); });
    connect(btn_zoomOut, &QPushButton::clicked, m_preview, [this] { m_preview->zoomOut(); });
    connect(btn_portrait, &QPushButton::clicked, m_preview, &QPrintPreviewWidget::setPortraitOrientation);
    connect(btn_landscape, &QPushButton::clicked, m_preview, &QPrintPreviewWidget::setLandscapeOrientation);
    connect(btn_viewAll, &QPushButton::clicked, m_preview, &QPrintPreviewWidget::setAllPagesViewMode);
    connect(btn_viewSingle, &QPushButton::clicked, m_preview, &QPrintPreviewWidget::setSinglePageViewMode);
    // activated is sent only for a choice made by the user, so filling the box above does not call
    // the slot. The overload with the name has to be picked explicitly.
    connect(comboBox, QOverload<const QString&>::of(&QComboBox::activated), this,
            &ovWidget_PrintImages::slotSetPrinter);
    connect(cb_highQuality, &QCheckBox::clicked, this, &ovWidget_PrintImages::slotChangeRenderingQuality);
    for (QRadioButton* rb : {rb_noText, rb_useFileName, rb_titleText})
        connect(rb, &QRadioButton::clicked, this, &ovWidget_PrintImages::slotChangeTitle);
    connect(le_title, &QLineEdit::textChanged, this, &ovWidget_PrintImages::slotTitleTextChanged);
    label->hide();
}

ovWidget_PrintImages::~ovWidget_PrintImages()
{
    // QPrinter is not a QObject, so no parent deletes it.
    delete m_printer;
}

void ovWidget_PrintImages::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovWidget_PrintImages"));
    resize(1226, 742);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };

    groupBox = new QGroupBox(this);
    named(groupBox, "groupBox");
    groupBox->setFixedWidth(300);
    auto* column = new QVBoxLayout(groupBox);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(6);
    column->setContentsMargins(11, 11, 11, 11);

    gb_printers = new QGroupBox(groupBox);
    named(gb_printers, "gb_printers");
    auto* printers = new QGridLayout(gb_printers);
    printers->setObjectName(QStringLiteral("gridLayout_5"));
    comboBox = new QComboBox(gb_printers);
    named(comboBox, "comboBox");
    btn_printerSetup = new QPushButton(gb_printers);
    named(btn_printerSetup, "btn_printerSetup");
    btn_printerSetup->setMaximumWidth(50);
    printers->addWidget(comboBox, 0, 0);
    printers->addWidget(btn_printerSetup, 0, 2);
    column->addWidget(gb_printers);

    groupBox_4 = new QGroupBox(groupBox);
    named(groupBox_4, "groupBox_4");
    auto* title = new QGridLayout(groupBox_4);
    title->setObjectName(QStringLiteral("gridLayout_3"));
    rb_noText = new QRadioButton(groupBox_4);
    named(rb_noText, "rb_noText");
    rb_useFileName = new QRadioButton(groupBox_4);
    named(rb_useFileName, "rb_useFileName");
    // Captions show the file name until the user chooses otherwise. The three buttons exclude one
    // another because they share a parent.
    rb_useFileName->setChecked(true);
    rb_titleText = new QRadioButton(groupBox_4);
    named(rb_titleText, "rb_titleText");
    le_title = new QLineEdit(groupBox_4);
    named(le_title, "le_title");
    title->addWidget(rb_noText, 0, 0);
    title->addWidget(rb_useFileName, 1, 0);
    title->addWidget(rb_titleText, 2, 0);
    title->addWidget(le_title, 2, 1);
    column->addWidget(groupBox_4);

    groupBox_3 = new QGroupBox(groupBox);
    named(groupBox_3, "groupBox_3");
    auto* view = new QGridLayout(groupBox_3);
    view->setObjectName(QStringLiteral("gridLayout_4"));
    cb_highQuality = new QCheckBox(groupBox_3);
    named(cb_highQuality, "cb_highQuality");
    view->addWidget(cb_highQuality, 0, 0);
    // The pointer is taken by reference so that the new button lands in the member, which the
    // constructor's connections and retranslateUi use.
    auto button = [&](QPushButton*& b, const char* name, int row, int col) {
        b = new QPushButton(groupBox_3);
        named(b, name);
        view->addWidget(b, row, col);
    };
    button(btn_viewAll, "btn_viewAll", 1, 0);
    button(btn_viewSingle, "btn_viewSingle", 1, 1);
    button(btn_fitView, "btn_fitView", 2, 0);
    button(btn_fitWidth, "btn_fitWidth", 2, 1);
    button(btn_zoomIn, "btn_zoomIn", 3, 0);
    button(btn_zoomOut, "btn_zoomOut", 3, 1);
    button(btn_portrait, "btn_portrait", 4, 0);
    button(btn_landscape, "btn_landscape", 4, 1);
    column->addWidget(groupBox_3);
    column->addStretch(1);
    // The grid has three rows: this column spans them all, the preview takes the first two beside
    // it and the button bar the third.
    grid->addWidget(groupBox, 0, 0, 3, 1);

    groupBox_2 = new QGroupBox(this);
    named(groupBox_2, "groupBox_2");
    groupBox_2->setAlignment(Qt::AlignCenter);
    // Left empty here; the constructor adds the preview once the printer exists.
    gridLayout_preview = new QGridLayout(groupBox_2);
    gridLayout_preview->setObjectName(QStringLiteral("gridLayout_preview"));
    grid->addWidget(groupBox_2, 0, 1, 2, 1);

    frame = new QFrame(this);
    named(frame, "frame");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setMinimumWidth(60);
    frame->setMaximumHeight(60);
    auto* nav = new QHBoxLayout(frame);
    nav->setObjectName(QStringLiteral("horizontalLayout_2"));
    nav->addStretch(1);
    btn_prev = new QPushButton(frame);
    named(btn_prev, "btn_prev");
    btn_prev->setFixedSize(60, 40);
    label = new QLabel(frame);
    named(label, "label");
    label->setFixedWidth(80);
    label->setAlignment(Qt::AlignCenter);
    btn_next = new QPushButton(frame);
    named(btn_next, "btn_next");
    btn_next->setFixedSize(60, 40);
    btn_print = new QPushButton(frame);
    named(btn_print, "btn_print");
    btn_print->setFixedHeight(40);
    btn_cancel = new QPushButton(frame);
    named(btn_cancel, "btn_cancel");
    btn_cancel->setFixedHeight(40);
    nav->addWidget(btn_prev);
    nav->addWidget(label);
    nav->addWidget(btn_next);
    nav->addStretch(1);
    nav->addWidget(btn_print);
    nav->addWidget(btn_cancel);
    grid->addWidget(frame, 2, 1);
    // Has to come last, since it sets texts on widgets from all the groups above.
    retranslateUi();
}

void ovWidget_PrintImages::retranslateUi()
{
    setWindowTitle(tr("Print Images"));
    groupBox->setTitle(tr("Print parameters"));
    gb_printers->setTitle(tr("Printers"));
    btn_printerSetup->setText(tr("Setup"));
    groupBox_4->setTitle(tr(" Title"));
    rb_noText->setText(tr("No text"));
    rb_useFileName->setText(tr("File name (2 lines)"));
    rb_titleText->setText(tr("Text (2 lines)"));
    groupBox_3->setTitle(tr("View"));
    cb_highQuality->setText(tr("High Quality"));
    btn_viewAll->setText(tr("View All"));
    btn_viewSingle->setText(tr("View Single"));
    btn_fitView->setText(tr("Fit View"));
    btn_fitWidth->setText(tr("Fit Width"));
    btn_zoomIn->setText(tr("Zoom In"));
    btn_zoomOut->setText(tr("Zoom Out"));
    btn_portrait->setText(tr("Portrait"));
    btn_landscape->setText(tr("Landscape"));
    groupBox_2->setTitle(tr("Preview"));
    btn_prev->setText(tr("Previous"));
    label->setText(tr("1 / 1"));
    btn_next->setText(tr("Next"));
    btn_print->setText(tr("Print"));
    btn_cancel->setText(tr("Cancel"));
}

void ovWidget_PrintImages::changeEvent(QEvent* event)
{
    // Sets every text again when a translator is installed or removed while the panel exists.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void ovWidget_PrintImages::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    // Asking to be shown is not enough: under a hidden parent isVisible() stays false, and the
    // costly rendering is left out. The base call has to come first for this test to see the new
    // state.
    if (visible && isVisible())
    {
        refresh();
        m_preview->fitInView();
    }
}

void ovWidget_PrintImages::refresh()
{
    m_images = ovCore_ImageManager::instance()->selectedImages();
    // With nothing selected the pictures and names stay as they were, so the preview keeps its
    // last pages.
    if (m_images.isEmpty())
        return;
    m_pictures.clear();
    m_names.clear();
    m_pageIndex = 0;
    label->setText(QStringLiteral("%1 / %2").arg(1).arg(m_images.size()));
    for (ovImage* image : qAsConst(m_images))
    {
        image->refreshDisplay();
        QSize bound;
        // The bound is the image's size times the scale, never below one pixel: at a scale of 0.25
        // a width of 3 would truncate to 0. An image without a size leaves the bound invalid.
        if (image->width() > 0 && image->height() > 0)
            bound = QSize(qMax(1, int(image->width() * m_renderScale)), qMax(1, int(image->height() * m_renderScale)));
        m_pictures << ovReportPictures::render(image, bound);
        m_names << image->name();
    }
    // Must follow the loop, because the repaint reads the lists just filled.
    m_preview->updatePreview();
}

void ovWidget_PrintImages::forgetImage(ovImage* image)
{
    // The pointer is only compared, not followed, so this works whatever state the image is in.
    // The same index then leaves all three lists to keep them in step.
    const int at = m_images.indexOf(image);
    if (at < 0)
        return;
    m_images.removeAt(at);
    if (at < m_pictures.size())
        m_pictures.removeAt(at);
    if (at < m_names.size())
        m_names.removeAt(at);
}

// An empty result means no caption, and slotPrintPreview then gives the band's space to the
// picture. value() also returns an empty text for a page without a name.
QString ovWidget_PrintImages::caption(int page) const
{
    if (rb_useFileName->isChecked())
        return m_names.value(page);
    if (rb_titleText->isChecked())
        return le_title->text();
    return QString();
}

ovWidget_PrintImages::PageLayout ovWidget_PrintImages::layoutPage(const QSize& picture, int w, int h, bool hasCaption)
{
    PageLayout out;
    if (picture.isEmpty())
        return out;
    const int band = hasCaption ? kCaptionBand : 0;
    const int free = h - band;
    QSize scaled;
    // Fits the picture into the space under the band, enlarging small ones too. On a 700 by 1000
    // page with a caption, 932 pixels are free: a 2000 by 1500 picture compares 0.62 with 0.35,
    // takes the full width and becomes 700 by 525, at y = 271. A 1000 by 2000 one is limited by
    // height and becomes 466 by 932, at x = 117.
    if (double(free) / picture.height() > double(w) / picture.width())
        scaled = QSize(w, qRound(double(picture.height()) * w / picture.width()));
    else
        scaled = QSize(qRound(double(picture.width()) * free / picture.height()), free);
    out.picture = QRect(int((w - scaled.width()) * 0.5), int((free - scaled.height()) * 0.5 + band), scaled.width(),
                        scaled.height());
    if (hasCaption)
        out.caption = QRect(int((w - scaled.width()) * 0.5), 0, scaled.width(), kCaptionBand);
    return out;
}

void ovWidget_PrintImages::slotPrintPreview(QPrinter* printer)
{
    QPainter p;
    if (!printer || !p.begin(printer))
        return;
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    // The quality box acts here, in the scaling to page size, and so affects the preview and the
    // print alike.
    const Qt::TransformationMode mode = cb_highQuality->isChecked() ? Qt::SmoothTransformation : Qt::FastTransformation;
    for (int i = 0; i < m_pictures.size(); ++i)
    {
        const QString text = caption(i);
        const PageLayout layout = layoutPage(m_pictures[i].size(), page.width(), page.height(), !text.isEmpty());
        if (!layout.picture.isEmpty())
            p.drawPixmap(layout.picture.topLeft(),
                         m_pictures[i].scaled(layout.picture.size(), Qt::KeepAspectRatio, mode));
        if (!text.isEmpty())
        {
            p.setFont(QFont(QStringLiteral("Arial"), 24, 75));
            // Wrapping at any character lets a long file name without spaces go on to a second
            // line.
            p.drawText(layout.caption, Qt::AlignHCenter | Qt::TextWrapAnywhere, text);
        }
        if (i + 1 < m_pictures.size())
            printer->newPage();
    }
    p.end();
}

void ovWidget_PrintImages::slotImageSelectionChanged()
{
    // A hidden panel can skip this, since setVisible takes the current selection when it is shown.
    if (!isVisible())
        return;
    refresh();
    m_preview->fitInView();
}

void ovWidget_PrintImages::slotShowNextImage()
{
    // Preview pages count from 1. Starting from the preview's own page takes in any scrolling by
    // the user; of 3 pages, page 2 leads to 3, and page 3 stays.
    const int current = m_preview->currentPage();
    m_pageIndex = current;
    if (current < m_preview->pageCount())
    {
        m_pageIndex = current + 1;
        m_preview->setCurrentPage(m_pageIndex);
    }
}

void ovWidget_PrintImages::slotShowPrevImage()
{
    if (m_pageIndex > 0)
    {
        --m_pageIndex;
        m_preview->setCurrentPage(m_pageIndex);
    }
}

void ovWidget_PrintImages::slotCancelPrint()
{
    // Only reports the wish; closing the panel is up to the receiver.
    emit sigCancelPrint();
}

void ovWidget_PrintImages::slotPrint()
{
    ovReportPageSetup::print(this, m_printer, m_preview);
}

void ovWidget_PrintImages::slotPrinterSetup()
{
    ovReportPageSetup::run(this, m_printer, m_preview, comboBox->currentText());
}

void ovWidget_PrintImages::slotSetPrinter(const QString& name)
{
    m_printer->setPrinterName(name);
    // Another printer may have another printable area, so the pages are laid out again.
    m_preview->updatePreview();
}

void ovWidget_PrintImages::slotChangeRenderingQuality()
{
    m_renderScale = 1.0;
    // The scale is the same for both settings; what repaints the pages with the new mode is the
    // update at the end of refresh().
    refresh();
}

void ovWidget_PrintImages::slotChangeTitle()
{
    // The caption is read while painting, so a repaint is enough and the pictures are not rendered
    // again.
    m_preview->updatePreview();
}

void ovWidget_PrintImages::slotTitleTextChanged(const QString&)
{
    m_preview->updatePreview();
}
