#pragma once

#include <QString>
#include <QWidget>

// Common base of the small pop-up panels that offer the next likely step after the user did
// something (the image-loading assistant). A child widget of an image view with the dark
// assistant look; it asks its manager to remove it with sigQuit().
class ovAssistantBase : public QWidget
{
    Q_OBJECT
public:
    explicit ovAssistantBase(QWidget* parent);

    QString assistantName() const { return m_assistantName; }

signals:
    void sigQuit();

protected:
    QString m_assistantName;
};
