#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QToolButton>
#include <QUndoCommand>
#include <QWidget>

#include <opencv2/core.hpp>

class ovImage;
#include "mtbase/ovMTBase.h"

// The filters of the image filters dock. Each filter is a parameter panel (ovFilter_Para...)
// and an undoable command (ovFilter_Cmd...); the panel's button shows an 88-pixel picture of the
// current image with the filter applied. The dock's filter panel runs one filter at a time:
// it opens a panel, lets it preview on the image, and pushes the command on the image's own
// undo stack on Apply.

// A filter's button: its text is the filter's name; the group tells which page it is on.
class ovFilterButton : public QToolButton
{
    Q_OBJECT
public:
    explicit ovFilterButton(QWidget* parent = nullptr);
    void setName(const QString& name);
    QString name() const { return m_name; }
    int group() const { return m_group; }
    void setGroup(int group) { m_group = group; }
    // The context the name is translated in (the panel's class name, "ovFilter_ParaGaussian").
    void setTranslationContext(const QByteArray& context);
    QByteArray translationContext() const { return m_context; }
    // The name in the interface language: the caption under the button and what a screen reader
    // announces (the accessible name, kept in step at a switch of language).
    QString translatedName() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QString m_name;
    QByteArray m_context;
    int m_group = 0;
};

// The undoable step of one filter. It keeps a deep copy of the pixels it started from, so that
// undo gives back exactly those (size, depth and channels included), and the image it belongs
// to, so that undo never writes into another image.
class ovFilter_CmdBase : public QUndoCommand
{
public:
    explicit ovFilter_CmdBase(const QString& text);

    // A deep copy of the pixels to filter, and the button picture made from them; an empty image
    // changes nothing.
    void setSourceImage(const cv::Mat& image);
    // Only the button picture (a copy of a ready thumbnail), for commands that draw an icon and
    // never filter the image.
    void setThumbnail(const cv::Mat& thumbnail);
    cv::Mat sourceImage() const { return m_sourceImage; }
    cv::Mat resultImage() const { return m_resultImage; }
    cv::Mat thumbnail() const { return m_thumbnail; }

    // The image the step belongs to; undo puts the source back into it (and into no other).
    void setTargetImage(ovImage* image);
    ovImage* targetImage() const;

    // The filter's picture on its button: the thumbnail with the filter applied with fixed
    // demonstration values, as a pixmap (null for an empty thumbnail).
    virtual QPixmap previewPixmap();

    void undo() override;

    // The button-sized copy of an image as the buttons show it (see ovFilterOps::thumbnail).
    static constexpr int kThumbnailWidth = 88;
    // The thumbnail as a pixmap: 1 channel grey, 3 BGR, 4 BGRA; others null.
    static QPixmap toPixmap(const cv::Mat& thumbnail);

protected:
    cv::Mat m_sourceImage;
    cv::Mat m_resultImage;
    cv::Mat m_thumbnail;

private:
    QPointer<ovImage> m_targetImage;
};

// The base of the filter panels.
class ovFilter_ParaBase : public QWidget
{
    Q_OBJECT
public:
    ovFilter_ParaBase();
    ~ovFilter_ParaBase() override;

    // A new command of the panel's filter on the panel's source image; the caller owns it.
    virtual ovFilter_CmdBase* createCommand() { return nullptr; }
    // The image the panel previews (shared, not copied); redraws the button.
    virtual void setSourceImage(const cv::Mat& image);
    // The button-sized picture of the next source, made once for all panels by the manager.
    void setSharedThumbnail(const cv::Mat& thumbnail) { m_sharedThumbnail = thumbnail; }
    // Called when the panel is hidden: the controls go back to their starting values.
    virtual void resetParameters() {}

    void setName(const QString& name);
    QString name() const;
    void setButtonToolTip(const QString& tip);
    // The translation context of the panel's texts; the panel and its button are announced by
    // the translated name.
    void setTranslationContext(const QByteArray& context);
    void setGroup(int group);
    int group() const { return m_group; }
    ovFilterButton* button() const { return m_button; }
    bool interactive() const { return m_interactive; }
    ovMTBase* helperTool() const { return m_helperTool; }
    ovFilter_CmdBase* currentCommand() const { return m_currentCommand; }
    cv::Mat sourceImage() const { return m_sourceImage; }

    void setVisible(bool visible) override;

signals:
    void sigParametersChanged();

public slots:
    virtual void slotParametersChanged();

protected:
    void changeEvent(QEvent* event) override;
    void refreshButtonIcon();
    // The command the controls edit (not owned); null clears it.
    void setCurrentCommand(ovFilter_CmdBase* command) { m_currentCommand = command; }
    // A command of the panel's filter with its starting values, for drawing the icon only.
    virtual ovFilter_CmdBase* makePreviewCommand() { return nullptr; }
    // Makes `command` the one the controls edit and gives it the panel's source; returns it.
    ovFilter_CmdBase* adopt(ovFilter_CmdBase* command);

    cv::Mat m_sourceImage;
    cv::Mat m_sharedThumbnail;
    bool m_interactive = true;
    int m_group = 0;
    ovFilterButton* m_button = nullptr;
    ovFilter_CmdBase* m_previewCommand = nullptr;
    ovFilter_CmdBase* m_currentCommand = nullptr;
    // The image item it is drawn on may take it along when that image goes.
    QPointer<ovMTBase> m_helperTool;
};

// Creates the thirteen filter panels once and finds them by name.
class ovFilterManager : public QObject
{
    Q_OBJECT
public:
    ovFilterManager();
    ~ovFilterManager() override;

    QList<ovFilter_ParaBase*> panels() const { return m_panels; }
    QList<ovFilterButton*> buttonsOfGroup(int group) const;
    // The first panel whose name is exactly `name`, or null.
    ovFilter_ParaBase* filterByName(const QString& name) const;
    // A new command of that filter, owned by the caller; null for an unknown name.
    ovFilter_CmdBase* createCommand(const QString& name) const;
    // Every panel previews the image, or the manager's own picture when the image is empty.
    void setSourceImage(const cv::Mat& image);

    // The picture the buttons show when no image is processed.
    static cv::Mat defaultSourceImage();

private:
    cv::Mat m_defaultSourceImage;
    QList<ovFilter_ParaBase*> m_panels;
};
