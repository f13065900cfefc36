#pragma once

#include <QPointer>
#include <QString>
#include <QUndoCommand>

#include <opencv2/core.hpp>

class ovImage;

// One filter step of the FILTERS tab: the image's pixels before and after the step, and its
// preprocessing script before and after, so that undoing a step also takes its script line back
// (a template must not replay a filter its own image no longer has). The matrices are shared
// headers that nobody changes afterwards. The image is watched: once it is gone the step does
// nothing.
class ovIFUndoCommand : public QUndoCommand
{
public:
    ovIFUndoCommand(ovImage* image, const cv::Mat& before, const cv::Mat& after, const QString& name,
                    const QString& scriptBefore = QString(), const QString& scriptAfter = QString());

    void redo() override;
    void undo() override;

    cv::Mat beforeImage() const { return m_before; }
    cv::Mat afterImage() const { return m_after; }
    ovImage* image() const;
    QString name() const { return m_name; }
    bool changesScript() const { return m_scriptBefore != m_scriptAfter; }
    QString scriptBefore() const { return m_scriptBefore; }

private:
    void install(const cv::Mat& pixels, const QString& script);

    QPointer<ovImage> m_image;
    cv::Mat m_before;
    cv::Mat m_after;
    QString m_name;
    QString m_scriptBefore;
    QString m_scriptAfter;
};
