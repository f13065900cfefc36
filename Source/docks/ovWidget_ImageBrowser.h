#pragma once

#include <QDir>
#include <QFileInfo>
#include <QWidget>
#include <memory>
#include <vector>

class QGraphicsScene;
class QGraphicsView;
class QToolButton;
class ovImage;
struct ovLibraryImageRecord;

// A strip of thumbnails of the image files in the folder of the processing image; it is laid
// out anew whenever the processing image comes from another folder. Double-clicking a
// thumbnail opens its file.
class ovWidget_ImageBrowser : public QWidget
{
    Q_OBJECT
public:
    explicit ovWidget_ImageBrowser(QWidget* parent = nullptr);
    ~ovWidget_ImageBrowser() override;

    QGraphicsScene* scene() const { return m_scene; }
    QDir folder() const { return m_folder; }
    // The records of the thumbnails shown, in strip order.
    QList<ovLibraryImageRecord*> records() const;

public slots:
    void slotSetProcessingImage(ovImage* image);
    void slotRemoveVImage(ovImage* image);

private:
    void rebuildStrip();

    QDir m_folder{QString()};
    QFileInfo m_info;
    QGraphicsView* graphicsView = nullptr;
    QToolButton* toolButton = nullptr;
    QToolButton* toolButton_2 = nullptr;
    QGraphicsScene* m_scene = nullptr;
    // Each record owns its thumbnail item.
    std::vector<std::unique_ptr<ovLibraryImageRecord>> m_records;
};
